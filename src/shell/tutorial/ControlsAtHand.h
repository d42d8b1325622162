#pragma once
// The controls the player has besides a pointer, as the window reports them: a desktop
// window's keyboard, and a game controller while one is plugged in. Headless runs have none.
// The tutorial names what is there.
#include "engine/core/Context.h"

struct ControlsAtHand {
    bool keyboard = false;
    bool pad = false;

    static ControlsAtHand& Current() { return Engine::Shared<ControlsAtHand>(); }
};
