#pragma once
// What the fail sensors report and what the fail controller makes of it. One set per game,
// reached through the context.
#include "engine/core/Context.h"
#include "engine/core/Event.h"

namespace Engine {
class GameObject;
}

struct FailEvents {
    // A sensor sees something within its reach, or nothing.
    Engine::Event<Engine::GameObject*> OnAddChecker{"FailChecker.OnAddChecker"};
    Engine::Event<Engine::GameObject*> OnRemoveChecker{"FailChecker.OnRemoveChecker"};
    // Too many sensors report: time freezes behind the modal screen, until its button.
    Engine::Event<> OnShowModalScreen{"FailController.OnShowModalScreen"};
    Engine::Event<> OnHideModalScreen{"FailController.OnHideModalScreen"};
    // Every sensor reports: the level is lost (once).
    Engine::Event<> OnGameOver{"FailController.OnGameOver"};
};
