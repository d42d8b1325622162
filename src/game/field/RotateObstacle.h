#pragma once
// A turning part that carries the pucks inside its area with it: each becomes its child and,
// while it stays inside, is slowed down.
#include "engine/core/Component.h"

class RotateObstacle : public Engine::Component {
public:
    static constexpr float HELD_DRAG = 4.0f;

    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerStay2D(Engine::Collider2D& other) override;
};
