#pragma once
// The win screen's puck: shows the goal value that was reached, in its colour and with its
// number, whenever the screen comes on.
#include "engine/core/Component.h"

class WinGoalPicture : public Engine::Component {
public:
    void OnEnable() override;
};
