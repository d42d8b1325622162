/*
 * Turns sensor events into a running count and polls that count from a coroutine. The add and
 * remove events edit `container`, and Check compares its size with the two thresholds and with the
 * size of `isClose`, then drives the warning object, the modal screen, the time scale and the
 * game-over event. The won and game-over flags are latched and not reset here, so switching the
 * component off and on does not reopen a decided level.
 */
#include "game/level/FailController.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ui/Button.h"
#include "game/hubs/FailEvents.h"
#include "game/hubs/LevelEvents.h"
#include "game/level/FailChecker.h"
#include "platform/haptics/Haptics.h"

REGISTER_COMPONENT(FailController) {
    type.Field("warningArea", &FailController::warningArea)
        .Field("modalScreen", &FailController::modalScreen)
        .Field("isClose", &FailController::isClose)
        .Field("warningValue", &FailController::warningValue)
        .Field("criticalValue", &FailController::criticalValue);
}

void FailController::OnEnable() {
    auto& events = context().Get<FailEvents>();
    _connections += events.OnAddChecker.Connect([this](Engine::GameObject* c) { AddChecker(c); });
    _connections += events.OnRemoveChecker.Connect([this](Engine::GameObject* c) { RemoveChecker(c); });
    _connections += context().Get<LevelEvents>().OnStopSpawner.Connect([this] { _isWon = true; });
    ++events.reportRound;  // what the sensors saw while this was off counts from the next step
    if (auto* ok = ModalButton()) _connections += ok->onClick.Connect([this] { TimeNormalize(); });
    _routine = StartCoroutine(CheckOnInterval());
}

Engine::UI::Button* FailController::ModalButton() const {
    return modalScreen ? modalScreen->GetComponentInChildren<Engine::UI::Button>() : nullptr;
}

void FailController::OnDisable() {
    _connections.Clear();
    StopCoroutine(_routine);
    _routine = {};
}

// The search keeps a sensor that reports again, as after a new report round, from being counted
// twice; Check reads the size as a number of distinct sensors.
void FailController::AddChecker(Engine::GameObject* checker) {
    if (std::find(container.begin(), container.end(), checker) == container.end()) container.push_back(checker);
}

void FailController::RemoveChecker(Engine::GameObject* checker) {
    std::erase(container, checker);
}

void FailController::ClearAllCheckers() {
    container.clear();
    ++context().Get<FailEvents>().reportRound;  // sensors still on report again at their next step
    if (warningArea) warningArea->SetActive(false);
}

// With 40 sensors the threshold becomes 41, which a count of 40 does not pass.
void FailController::HideModalScreen() {
    // More than every sensor can report: the modal screen does not come back this level.
    criticalValue = static_cast<float>(isClose.size()) + 1;
    context().Get<FailEvents>().OnHideModalScreen.Raise();
}

void FailController::TimeNormalize() {
    Platform::Haptics::LightTap();
    Engine::Time::SetTimeScale(1);
    if (modalScreen) modalScreen->SetActive(false);
    // The count may still be above the old threshold, and without this call the next check would
    // freeze the game again.
    HideModalScreen();
}

Engine::Routine FailController::CheckOnInterval() {
    for (;;) {
        Check();
        co_await Engine::WaitForSeconds(CHECK_INTERVAL);
    }
}

// Both thresholds are strict: 25 shows the warning from the 26th sensor, 30 freezes the game from
// the 31st. The warning is set before the `_isWon` return so that it keeps following the count
// after a win.
void FailController::Check() {
    const float n = static_cast<float>(container.size());
    if (warningArea) warningArea->SetActive(warningValue < n);
    if (_isWon) return;
    if (criticalValue < n && !_isGameOver) {
        context().Get<FailEvents>().OnShowModalScreen.Raise();
        if (modalScreen) modalScreen->SetActive(true);
        Engine::Time::SetTimeScale(0);
    }
    // Compares with the length of `isClose`, so that list has to be filled for the level. With 31
    // sensors and a critical value of 30, the freeze and game over come in the same check, the
    // modal event first.
    if (container.size() >= isClose.size() && !_isGameOver) {
        _isGameOver = true;
        context().Get<FailEvents>().OnGameOver.Raise();
    }
}
