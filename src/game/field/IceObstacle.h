#pragma once
// An ice block that breaks when a merge happens within the merging puck's range of it. A broken
// block pushes the launched pucks around it away; a counting block counts towards the level's
// second goal.
#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class ParticleEmitter;
}  // namespace Engine

// Per game: whether this level's slow motion has been started; the game manager clears it when
// a level starts.
struct IceSlowMo {
    bool isSlowmoShowed = false;
};

class IceObstacle : public Engine::Component {
public:
    static constexpr float EFFECT_LIFETIME = 3.0f;

    bool isSendCounterEvent = false;
    Engine::ParticleEmitter* particles = nullptr;
    Engine::Ref<Engine::GameObject> partsHolder;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Explosion(Engine::Vector2 pos, float range);
    void Break();
    bool _broken = false;
    Engine::Connection _merges;
};
