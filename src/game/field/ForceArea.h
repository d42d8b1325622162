#pragma once
// An area that pushes a puck along its velocity as it enters, then closes for 1 s so the next
// puck passes. A positive strength speeds the puck up (a boost), a negative one brakes it.
#include "engine/core/Component.h"

namespace Engine {
class CircleCollider2D;
}

class ForceArea : public Engine::Component {
public:
    static constexpr float CLOSED_TIME = 1.0f;
    // The braking factor of an area that data names "SlowArea" and gives none.
    static constexpr float SLOW_AREA_FACTOR = 2.5f;

    float forceModifier = 0;  // the force on entry is velocity × this
    Engine::CircleCollider2D* circleCollider = nullptr;  // looked up at start

    void Start() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

private:
    void ColliderEnable();
};
