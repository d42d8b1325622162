#pragma once
// Slides its body back to its home point after something pushed it away.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class Rigidbody2D;
}

class OnpointMagnetism : public Engine::Component {
public:
    float force = 2.0f;  // share of the way back per second
    Engine::Rigidbody2D* rigidbody = nullptr;  // own, looked up at start
    Engine::Vector3 pos{};                     // home point, own position at start

    void Start() override;
    void Update() override;
};
