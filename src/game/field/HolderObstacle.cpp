/*
 * Listens for merges while enabled and breaks the holder at the first one close enough. The effect
 * and the pieces are moved out to the scene before the object is destroyed, since they have to
 * outlive it.
 */
#include "game/field/HolderObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleEmitter.h"
#include "game/field/BreakEffects.h"
#include "game/hubs/PuckEvents.h"
#include "platform/haptics/Haptics.h"

REGISTER_COMPONENT(HolderObstacle) {
    type.Field("particles", &HolderObstacle::particles).Field("partsHolder", &HolderObstacle::partsHolder);
}

void HolderObstacle::OnEnable() {
    _merges = context().Get<PuckEvents>().OnDestruction.Connect([this](Engine::Vector2 pos, float range) { Explosion(pos, range); });
}

void HolderObstacle::OnDisable() { _merges.Disconnect(); }

void HolderObstacle::Explosion(Engine::Vector2 pos, float) {
    // A merge at exactly 2.5 does not break it. The flag keeps a further merge from releasing the
    // pieces again.
    if (_broken || Engine::Vector2::Distance(transform()->position().XY(), pos) >= BREAK_RANGE) return;
    _broken = true;
    Platform::Haptics::LightTap();
    // Effect and pieces stay in the scene.
    BreakEffects::PlayDetached(particles, 0);
    BreakEffects::ShowDetached(partsHolder.get());
    Engine::Destroy(gameObject());
}
