#pragma once
// The tutorial hand: beside the waiting puck it drags down and back, as the player should,
// and is gone with the player's first touch.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Tutor : public Engine::Component {
public:
    float dragDistance = 200;  // reference pixels the hand pulls down
    float period = 2.0f;       // seconds of one drag, hold, return and rest

    void Awake() override;
    void Update() override;

private:
    Engine::Vector2 _restOffset;
    float _clock = 0;  // unscaled seconds since the hand came on
};
