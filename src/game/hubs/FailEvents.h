#pragma once
// What the fail sensors report and what the fail controller makes of it. One set per game,
// reached through the context.
#include <cstdint>

#include "engine/core/Context.h"
#include "engine/core/Event.h"

namespace Engine {
class GameObject;
}

struct FailEvents {
    // A sensor sees something within its reach, or nothing. Each sensor reports when what it
    // sees changes, and again at its next step after `reportRound` moves on.
    Engine::Event<Engine::GameObject*> OnAddChecker{"FailChecker.OnAddChecker"};
    Engine::Event<Engine::GameObject*> OnRemoveChecker{"FailChecker.OnRemoveChecker"};
    // Moved on by a listener that starts listening or forgets what it heard, so that it learns
    // every sensor's state at the next step.
    uint32_t reportRound = 0;
    // Too many sensors report: time freezes behind the modal screen, until its button.
    Engine::Event<> OnShowModalScreen{"FailController.OnShowModalScreen"};
    Engine::Event<> OnHideModalScreen{"FailController.OnHideModalScreen"};
    // Every sensor reports: the level is lost (once).
    Engine::Event<> OnGameOver{"FailController.OnGameOver"};
};
