/*
 * Breaks once on a hard collision, leaving its particles and pieces behind.
 */
#include "game/field/SphereObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleEmitter.h"
#include "game/field/BreakEffects.h"
#include "game/field/HardHit.h"

REGISTER_COMPONENT(SphereObstacle) {
    type.Field("particles", &SphereObstacle::particles).Field("parts", &SphereObstacle::parts);
}

void SphereObstacle::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    if (_broken || !HardHit::IsHard(collision)) return;
    // Set before the removal, so a second contact reported before the object is gone cannot play
    // the break twice.
    _broken = true;
    BreakEffects::PlayDetached(particles, EFFECT_LIFETIME);
    BreakEffects::ShowDetached(parts.get());
    Engine::Destroy(gameObject());
}
