/*
 * Applies one force along a puck's current velocity as it enters, then disables the area's circle
 * collider and enables it again through a delayed call. Boost and brake areas are one component
 * registered under two names, told apart by the sign of forceModifier.
 */
#include "game/field/ForceArea.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/field/PuckContact.h"

REGISTER_COMPONENT(ForceArea) { type.Field("forceModifier", &ForceArea::forceModifier); }

// Data names the braking area "SlowArea", with a positive braking factor: the same area with the
// sign turned.
REGISTER_COMPONENT_AS(ForceArea, "SlowArea") {
    // Without slowModifier in the data the area keeps -2.5; a slowModifier of 4 gives -4, so a
    // puck entering at speed 3 gets a force of 12 against its motion.
    type.Defaults([](ForceArea& area) { area.forceModifier = -ForceArea::SLOW_AREA_FACTOR; })
        .Setter("slowModifier", [](ForceArea& area, const nlohmann::json& j, Engine::FieldContext& ctx) {
            float factor = 0;
            Engine::FieldCodec<float>::Read(j, factor, ctx);
            area.forceModifier = -factor;
        });
}

void ForceArea::Start() { circleCollider = GetComponent<Engine::CircleCollider2D>(); }

void ForceArea::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (circleCollider && !circleCollider->enabled()) return;  // closed: other pucks pass
    Puck* puck = PuckContact::PuckOf(other);
    Engine::Rigidbody2D* body = puck ? PuckContact::BodyOf(puck->gameObject()) : nullptr;
    // Leaving before the collider is disabled keeps the area open when something other than a puck
    // enters.
    if (!body) return;
    body->AddForce(body->velocity() * forceModifier);
    if (circleCollider) circleCollider->SetEnabled(false);
    Invoke([this] { ColliderEnable(); }, CLOSED_TIME);
}

void ForceArea::ColliderEnable() {
    if (circleCollider) circleCollider->SetEnabled(true);
}
