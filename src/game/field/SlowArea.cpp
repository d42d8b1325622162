/*
 * Brakes one puck, then switches its own circle collider off until a delayed ColliderEnable
 * reopens it.
 */
#include "game/field/SlowArea.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/field/PuckContact.h"

REGISTER_COMPONENT(SlowArea) { type.Field("slowModyfier", &SlowArea::slowModyfier); }

void SlowArea::Start() { circleCollider = GetComponent<Engine::CircleCollider2D>(); }

void SlowArea::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (circleCollider && !circleCollider->enabled()) return;  // closed: other pucks pass
    Puck* puck = PuckContact::PuckOf(other);
    Engine::Rigidbody2D* body = puck ? PuckContact::BodyOf(puck->gameObject()) : nullptr;
    // Contacts without a puck and body leave before the collider closes, so they do not use up the
    // area.
    if (!body) return;
    // The push grows with speed: velocity (3, 0) and a modifier of 2 give a force of (-6, 0).
    body->AddForce(body->velocity() * -slowModyfier);
    if (circleCollider) circleCollider->SetEnabled(false);
    Invoke([this] { ColliderEnable(); }, CLOSED_TIME);
}

void SlowArea::ColliderEnable() {
    if (circleCollider) circleCollider->SetEnabled(true);
}
