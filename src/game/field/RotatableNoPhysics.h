#pragma once
// A part that turns about its own z axis by `rotateSpeed` degrees per second of game time.
#include "engine/core/Component.h"

class RotatableNoPhysics : public Engine::Component {
public:
    float rotateSpeed = 40.0f;

    void Update() override;
};
