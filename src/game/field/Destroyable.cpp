/*
 * Looks up the puck behind a collider that enters, destroys the puck's whole object and plays the
 * wave if one is set. Colliders that belong to no puck change nothing.
 */
#include "game/field/Destroyable.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleEmitter.h"
#include "game/field/PuckContact.h"

REGISTER_COMPONENT(Destroyable) { type.Field("wave", &Destroyable::wave); }

void Destroyable::Start() { circleCollider = GetComponent<Engine::CircleCollider2D>(); }

void Destroyable::OnTriggerEnter2D(Engine::Collider2D& other) {
    Puck* puck = PuckContact::PuckOf(other);
    if (!puck) return;
    Engine::Destroy(puck->gameObject());
    if (wave) wave->Play();
    Invoke([this] { ColliderEnable(); }, COLLIDER_ENABLE_DELAY);
}

void Destroyable::ColliderEnable() {
    if (circleCollider) circleCollider->SetEnabled(true);
}
