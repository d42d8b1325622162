#pragma once
// Pulls a body up once it is above a height, or towards a point when it is near it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class Rigidbody2D;
}

class SphereUpMagnetism : public Engine::Component {
public:
    static constexpr float POINT_PULL_RANGE = 20.0f;

    Engine::Rigidbody2D* rigidbody = nullptr;
    float magnetArea = 20.0f;
    float topForce = 0.8f;
    bool isMagnetToObject = false;
    Engine::Vector2 positionOfMagnetForce{0, 20};

    void FixedUpdate() override;
};
