#pragma once
// The torus puck's burst: when two torus pucks touch, each shows its broken parts, plays its
// particles and is removed.
#include "engine/core/Component.h"

namespace Engine {
class GameObject;
class ParticleEmitter;
}  // namespace Engine

class Torus : public Engine::Component {
public:
    static constexpr float PARTICLES_LIFETIME = 3.0f;

    Engine::GameObject* parent = nullptr;         // removed at the burst
    Engine::ParticleEmitter* particles = nullptr;  // outlives the torus
    Engine::GameObject* partsHolder = nullptr;    // hidden until the burst

    void TorusExplosion();
    bool HasBurst() const { return _burst; }

private:
    bool _burst = false;
};
