#pragma once
// A holder that breaks when a merge happens less than 2.5 from it, whatever the merging
// puck's range.
#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class ParticleEmitter;
}  // namespace Engine

class HolderObstacle : public Engine::Component {
public:
    static constexpr float BREAK_RANGE = 2.5f;

    Engine::ParticleEmitter* particles = nullptr;
    Engine::Ref<Engine::GameObject> partsHolder;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Explosion(Engine::Vector2 pos, float range);
    bool _broken = false;
    Engine::Connection _merges;
};
