/*
 * Listens for merges while enabled and breaks the block when one falls within its range. Breaking
 * announces the position, hands the effect and pieces to the scene, reports to the level's counter
 * if the block counts, and destroys the object last.
 */
#include "game/field/IceObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleEmitter.h"
#include "game/field/BreakEffects.h"
#include "game/hubs/IceEvents.h"
#include "game/hubs/PuckEvents.h"
#include "platform/haptics/Haptics.h"

REGISTER_COMPONENT(IceObstacle) {
    type.Field("isSendCounterEvent", &IceObstacle::isSendCounterEvent)
        .Field("particles", &IceObstacle::particles)
        .Field("partsHolder", &IceObstacle::partsHolder);
}

void IceObstacle::OnEnable() {
    _merges = context().Get<PuckEvents>().OnDestruction.Connect([this](Engine::Vector2 pos, float range) { Explosion(pos, range); });
}

void IceObstacle::OnDisable() { _merges.Disconnect(); }

void IceObstacle::Explosion(Engine::Vector2 pos, float range) {
    if (_broken) return;  // gone at the end of this frame; a second merge in it finds it broken
    // The range comes from the merging puck, and the comparison is strict: at a range of 3, a
    // block exactly 3 away stays whole.
    if (Engine::Vector2::Distance(transform()->position().XY(), pos) < range) Break();
}

void IceObstacle::Break() {
    _broken = true;
    Platform::Haptics::LightTap();
    auto& events = context().Get<IceEvents>();
    events.OnIceDestroy.Raise(transform()->position().XY());
    BreakEffects::PlayDetached(particles, EFFECT_LIFETIME);
    BreakEffects::ShowDetached(partsHolder.get());
    if (isSendCounterEvent) {
        events.OnDestroyObstacleCounter.Raise();
        // The flag is shared by the game's ice blocks, so the first counting block to break starts
        // the slow motion and later ones only count.
        if (bool& shown = context().Get<IceSlowMo>().isSlowmoShowed; !shown) {
            shown = true;
            events.OnIceSlowMo.Raise();
        }
    }
    Engine::Destroy(gameObject());
}
