/*
 * Stores the start position as home and each frame moves the body a share of the remaining way, so
 * it slows as it gets near.
 */
#include "game/field/OnpointMagnetism.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

REGISTER_COMPONENT(OnpointMagnetism) { type.Field("force", &OnpointMagnetism::force); }

void OnpointMagnetism::Start() {
    rigidbody = GetComponent<Engine::Rigidbody2D>();
    pos = transform()->position();
}

void OnpointMagnetism::Update() {
    const Engine::Vector3 current = transform()->position();
    if (!rigidbody || current == pos) return;
    // At force 2 a 0.02 s frame covers 4% of the way; the clamp stops a 0.6 s frame from
    // overshooting with 1.2.
    const float t = Engine::Mathf::Clamp(Engine::Time::deltaTime() * force, 0, 1);
    rigidbody->MovePosition(current.XY() + (pos.XY() - current.XY()) * t);
}
