#pragma once
// What the level being played announces: the game manager's judgement of it and the field
// clear's call for the pucks' values. One set per game, reached through the context.
#include "engine/core/Context.h"
#include "engine/core/Event.h"

struct LevelEvents {
    // Last level's field maximum is forgotten (0.1 s into a level).
    Engine::Event<> OnPuckMaxValueClear{"GameManager.OnPuckMaxValueClear"};
    // The level is won: spawners and the launch control stop, the pucks shrink away.
    Engine::Event<> OnStopSpawner{"GameManager.OnStopSpawner"};
    // The win screen shows.
    Engine::Event<> OnWinGame{"GameManager.OnWinGame"};
    // The launch control is locked (true) or free again; raised when that changes.
    Engine::Event<bool> OnLockControl{"GameManager.OnLockControl"};
    // What OnLockControl last said, for a control that starts listening later; false while no
    // game manager is on.
    bool controlLocked = false;
    // Every enabled puck answers with its value (PuckEvents::OnAddValueToClearField).
    Engine::Event<> OnGetPuckValues{"ClearField.OnGetPuckValues"};
};
