#pragma once
// A sphere that breaks when a puck or a wall hits it faster than 0.5.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class ParticleEmitter;
}  // namespace Engine

class SphereObstacle : public Engine::Component {
public:
    static constexpr float EFFECT_LIFETIME = 3.0f;

    Engine::ParticleEmitter* particles = nullptr;
    Engine::Ref<Engine::GameObject> parts;

    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;

private:
    bool _broken = false;
};
