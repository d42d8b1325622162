#pragma once
// A hazard that swallows any puck entering it: no merge, no value events.
#include "engine/core/Component.h"

namespace Engine {
class CircleCollider2D;
class ParticleEmitter;
}  // namespace Engine

class Destroyable : public Engine::Component {
public:
    static constexpr float COLLIDER_ENABLE_DELAY = 1.0f;

    Engine::ParticleEmitter* wave = nullptr;
    Engine::CircleCollider2D* circleCollider = nullptr;  // looked up at start

    void Start() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

private:
    void ColliderEnable();
};
