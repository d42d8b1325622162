#pragma once
// The tutorial hand: gone with the player's first touch.
#include "engine/core/Component.h"

class Tutor : public Engine::Component {
public:
    void Update() override;
};
