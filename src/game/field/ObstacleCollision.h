#pragma once
// A part that pulses when anything hits it: grows to `sizePumpMultiply` times its resting
// scale and back, `duration` seconds each way.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ObstacleCollision : public Engine::Component {
public:
    float duration = 0.1f;
    float sizePumpMultiply = 1.2f;

    void Start() override;
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;

private:
    void GrowScale();
    void ReturnSize();
    Engine::Vector3 _scale{1, 1, 1};
};
