/*
 * Turns a speed setting into a torque impulse on the object's own body at each physics step.
 */
#include "game/field/Rotatable.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody2D.h"

REGISTER_COMPONENT(Rotatable) { type.Field("rotateSpeed", &Rotatable::rotateSpeed); }

void Rotatable::Awake() { rigidbody = GetComponent<Engine::Rigidbody2D>(); }

void Rotatable::FixedUpdate() { AddTorqueImpulse(rotateSpeed); }

void Rotatable::AddTorqueImpulse(float angularChangeInDegrees) {
    if (!rigidbody) return;
    // Multiplying by inertia cancels the body's resistance: 40 degrees adds about 0.7 rad/s
    // whatever its inertia.
    rigidbody->AddTorque(angularChangeInDegrees * Engine::DEG2RAD * rigidbody->inertia(), Engine::ForceMode2D::Impulse);
}
