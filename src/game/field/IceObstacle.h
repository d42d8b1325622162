#pragma once
// An ice block that breaks when a merge happens within the merging puck's range of it. A broken
// block pushes the launched pucks around it away; a counting block counts towards the level's
// second goal.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class ParticleEmitter;
}  // namespace Engine

class IceObstacle : public Engine::Component {
public:
    static inline Engine::Event<Engine::Vector2> OnIceDestroy{"IceObstacle.OnIceDestroy"};
    static inline Engine::Event<> OnDestroyObstacleCounter{"IceObstacle.OnDestroyObstacleCounter"};
    // Raised by the first counting block that breaks in a level; starts the slow motion.
    static inline Engine::Event<> OnIceSlowMo{"IceObstacle.OnIceSlowMo"};
    // Whether this level's slow motion has been started; the game manager clears it.
    static inline bool isSlowmoShowed = false;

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
};
