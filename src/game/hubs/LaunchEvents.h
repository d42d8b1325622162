#pragma once
// What the launch control tells the game about the control puck. One set per game; components
// reach it as context().Get<LaunchEvents>().
#include "engine/core/Event.h"

class ComboParticles;

struct LaunchEvents {
    // A control puck came up (its combo look, if it has one).
    Engine::Event<ComboParticles*> OnNewControlPuck{"PucksControl.OnNewControlPuck"};
    Engine::Event<> OnPuckOnField{"PucksControl.OnPuckOnField"};
    // Raised at a launch, just before OnPuckLaunch.
    Engine::Event<> OnCheckToChangeSpawner{"PucksControl.OnCheckToChangeSpawner"};
    Engine::Event<> OnPuckLaunch{"PucksControl.OnPuckLaunch"};
};
