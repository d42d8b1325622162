#pragma once
// A part spun by physics: every step adds `rotateSpeed` degrees per second to its body's
// angular velocity; the body's angular drag bounds the spin.
#include "engine/core/Component.h"

namespace Engine {
class Rigidbody2D;
}

class Rotatable : public Engine::Component {
public:
    float rotateSpeed = 40.0f;
    Engine::Rigidbody2D* rigidbody = nullptr;  // own, looked up at creation

    void AddTorqueImpulse(float angularChangeInDegrees);

    void Awake() override;
    void FixedUpdate() override;
};
