#include "game/field/ForceArea.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/field/PuckContact.h"

REGISTER_COMPONENT(ForceArea) { type.Field("forceModyfier", &ForceArea::forceModyfier); }

void ForceArea::Start() { circleCollider = GetComponent<Engine::CircleCollider2D>(); }

void ForceArea::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (circleCollider && !circleCollider->enabled()) return;  // closed: other pucks pass
    Puck* puck = PuckContact::PuckOf(other);
    Engine::Rigidbody2D* body = puck ? PuckContact::BodyOf(puck->gameObject()) : nullptr;
    if (!body) return;
    body->AddForce(body->velocity() * forceModyfier);
    if (circleCollider) circleCollider->SetEnabled(false);
    Invoke([this] { ColliderEnable(); }, CLOSED_TIME);
}

void ForceArea::ColliderEnable() {
    if (circleCollider) circleCollider->SetEnabled(true);
}
