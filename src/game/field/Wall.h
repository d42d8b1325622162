#pragma once
// A breakable wall: a hard hit by a puck or another wall makes it shrink away over
// `timeDestroy` seconds; it keeps colliding until it is removed.
#include "engine/core/Component.h"

class Wall : public Engine::Component {
public:
    float timeDestroy = 3.0f;

    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
};
