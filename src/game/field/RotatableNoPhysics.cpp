/*
 * Turns the transform directly each frame, without a body.
 */
#include "game/field/RotatableNoPhysics.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

REGISTER_COMPONENT(RotatableNoPhysics) { type.Field("rotateSpeed", &RotatableNoPhysics::rotateSpeed); }

void RotatableNoPhysics::Update() {
    Engine::Transform* t = transform();
    // Scaling by frame time keeps the speed independent of frame rate: 40 over 0.02 s turns 0.8
    // degrees.
    t->localRotation = t->localRotation * Engine::Quaternion::AngleAxis(rotateSpeed * Engine::Time::deltaTime(), {0, 0, 1});
}
