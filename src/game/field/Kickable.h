#pragma once
// A bumper: kicks a puck that hits it away from its centre, twice the contact's offset.
#include "engine/core/Component.h"

class Kickable : public Engine::Component {
public:
    static constexpr float KICK_FACTOR = 2.0f;

    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
};
