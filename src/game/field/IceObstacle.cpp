#include "game/field/IceObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleEmitter.h"
#include "game/field/BreakEffects.h"
#include "game/pucks/PuckEvents.h"
#include "platform/haptics/Haptics.h"

REGISTER_COMPONENT(IceObstacle) {
    type.Field("isSendCounterEvent", &IceObstacle::isSendCounterEvent)
        .Field("particles", &IceObstacle::particles)
        .Field("partsHolder", &IceObstacle::partsHolder);
}

void IceObstacle::OnEnable() {
    context().Get<PuckEvents>().OnDestruction.Subscribe(this, [this](Engine::Vector2 pos, float range) { Explosion(pos, range); });
}

void IceObstacle::OnDisable() { context().Get<PuckEvents>().OnDestruction.Unsubscribe(this); }

void IceObstacle::Explosion(Engine::Vector2 pos, float range) {
    if (_broken) return;  // gone at the end of this frame; a second merge in it finds it broken
    if (Engine::Vector2::Distance(transform()->position().XY(), pos) < range) Break();
}

void IceObstacle::Break() {
    _broken = true;
    Platform::Haptics::LightTap();
    OnIceDestroy.Raise(transform()->position().XY());
    BreakEffects::PlayDetached(particles, EFFECT_LIFETIME);
    BreakEffects::ShowDetached(partsHolder.get());
    if (isSendCounterEvent) {
        OnDestroyObstacleCounter.Raise();
        if (!isSlowmoShowed) {
            isSlowmoShowed = true;
            OnIceSlowMo.Raise();
        }
    }
    Engine::Destroy(gameObject());
}
