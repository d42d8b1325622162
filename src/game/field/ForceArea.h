#pragma once
// An area that speeds a puck up as it enters, then closes for 1 s so the next puck passes.
#include "engine/core/Component.h"

namespace Engine {
class CircleCollider2D;
}

class ForceArea : public Engine::Component {
public:
    static constexpr float CLOSED_TIME = 1.0f;

    float forceModyfier = 0;
    Engine::CircleCollider2D* circleCollider = nullptr;  // looked up at start

    void Start() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

private:
    void ColliderEnable();
};
