/*
 * Runs a level from its stored goal to the win or defeat screen, mostly by reacting to events and
 * scheduling delayed calls. Awake resolves the goal and fills the goal panel, OnEnable subscribes
 * to merges, win checks, game over and ice breaks, and Update passes lock changes on to the
 * controls. A win switches the manager off while its delayed calls are still pending; a defeat
 * leaves it on and sets a flag that blocks later wins. The time scale and the camera priorities
 * are shared state that several of these paths write.
 */
#include "game/level/GameManager.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/ui/Text.h"
#include "game/field/IceObstacle.h"
#include "game/hubs/FailEvents.h"
#include "game/hubs/IceEvents.h"
#include "game/hubs/Keys.h"
#include "game/hubs/LevelEvents.h"
#include "game/hubs/PuckEvents.h"
#include "game/level/GoalsController.h"
#include "game/level/LevelGoals.h"
#include "game/level/LevelManager.h"
#include "game/pucks/Puck.h"
#include "game/pucks/PuckMergeState.h"
#include "kit/VelmoraLocalization.h"
#include "platform/haptics/Haptics.h"
#include "services/analytics/AnalyticsService.h"

REGISTER_COMPONENT(GameManager) {
    type.Field("levelNum", &GameManager::levelNum)
        .Field("levelNumWinPopUp", &GameManager::levelNumWinPopUp)
        .Field("levelNumFailPopUp", &GameManager::levelNumFailPopUp)
        .Field("winPopUp", &GameManager::winPopUp)
        .Field("defeatPopUp", &GameManager::defeatPopUp)
        .Field("winValue", &GameManager::winValue)
        .Field("secondWinValue", &GameManager::secondWinValue)
        .Field("indexOfObstacle", &GameManager::indexOfObstacle)
        .Field("shakecam", &GameManager::shakecam)
        .Field("winCam", &GameManager::winCam)
        .Field("shakeDuration", &GameManager::shakeDuration)
        .Field("winParticles", &GameManager::winParticles)
        .Field("fireTrail", &GameManager::fireTrail)
        .Field("tutor", &GameManager::tutor)
        .Field("goalsController", &GameManager::goalsController)
        .Field("isLockControl", &GameManager::isLockControl);
}

// Reads Level_GUI, the number shown to the player, and not Level, the layout index that selects
// the goal.
std::string GameManager::LevelText() {
    return VelmoraSpace::VelmoraLocalization::LocalizedOrEnglish("level", "level {1}",
                                                                  {std::to_string(Engine::Prefs::GetInt(Keys::Level_GUI))});
}

// The tutorial flag is stored as soon as the tutorial is shown, so a restart of the first level
// does not show it again. Where LevelGoals has no entry for the stored index, the goal values set
// on the component stay in force.
void GameManager::Awake() {
    if (Engine::Prefs::GetInt(Keys::Level) == 1 && Engine::Prefs::GetInt(Keys::Tutor) == 0) {
        if (tutor) tutor->SetActive(true);
        Engine::Prefs::SetInt(Keys::Tutor, 1);
    }
    // An absent key reads as 0; storing 1 here keeps the labels and the analytics from using level
    // 0.
    if (Engine::Prefs::GetInt(Keys::Level_GUI) == 0) Engine::Prefs::SetInt(Keys::Level_GUI, 1);
    if (auto goal = LevelGoals::For(Engine::Prefs::GetInt(Keys::Level))) {
        winValue = goal->winValue;
        if (goal->HasSecondGoal()) {
            secondWinValue = goal->secondWinValue;
            indexOfObstacle = goal->indexOfObstacle;
        }
    }
    context().Get<IceSlowMo>().isSlowmoShowed = false;  // the first counting break of each level slows time
    if (!goalsController) return;
    // A second value of 0 selects the single-goal panel; the other overload also starts the
    // obstacle counter.
    if (secondWinValue == 0)
        goalsController->SetGoalsScreen(winValue);
    else
        goalsController->SetGoalsScreen(winValue, secondWinValue, indexOfObstacle);
}

void GameManager::OnEnable() {
    // The time scale outlives a level: the modal screen can leave it at 0 and the win screen at
    // 0.3, so a new level has to restore it.
    Engine::Time::SetTimeScale(1);
    PuckEvents& pucks = context().Get<PuckEvents>();
    _connections += pucks.OnMerge.Connect([this] { Shake(); });
    _connections += pucks.OnWinValueCheck.Connect([this](int value, Engine::GameObject* puck) { WinCheck(value, puck); });
    _connections += context().Get<FailEvents>().OnGameOver.Connect([this] { GameOver(); });
    _connections += context().Get<IceEvents>().OnIceSlowMo.Connect([this] { SlowMoDelay(); });
}

void GameManager::OnDisable() {
    _connections.Clear();
    // Forgetting the publication makes the first Update after switching back on raise the lock
    // event even if the value has not changed.
    _lockPublished = false;
    if (auto* events = context().Find<LevelEvents>()) events->controlLocked = false;  // a control starting now is free
}

// The lock is lifted by a delayed call that merely changes the field; the controls hear of it from
// the next Update, through PublishLock.
void GameManager::Start() {
    Invoke([this] { DelayClearValueOnPucks(); }, CLEAR_DELAY);
    Invoke([this] { UnlockControl(); }, UNLOCK_DELAY);
    if (levelNum) levelNum->SetText(LevelText());
}

void GameManager::Update() { PublishLock(); }

// Compares with the value in the shared hub, not with a private copy, so a change made there by
// other code is also put right at the next Update. The hub value is written before the event goes
// out, so a listener that reads it sees the same state as the argument.
void GameManager::PublishLock() {
    LevelEvents& events = context().Get<LevelEvents>();
    if (_lockPublished && events.controlLocked == isLockControl) return;
    _lockPublished = true;
    events.controlLocked = isLockControl;
    events.OnLockControl.Raise(isLockControl);
}

void GameManager::DelayClearValueOnPucks() {
    // The merge state is cleared here too: on a fresh layout no enabled puck hears the event yet,
    // and a maximum above the new target would make the level unwinnable.
    context().Get<PuckMergeState>().ClearMaxValue();
    context().Get<LevelEvents>().OnPuckMaxValueClear.Raise();
}

void GameManager::Shake() {
    if (shakecam) shakecam->Priority = SHAKE_PRIORITY;
    // Each shake schedules its own stop: a later merge does not postpone it.
    Invoke([this] { StopShake(); }, shakeDuration);
}

// With the default duration this lasts 0.2 + 1.5 = 1.7 s of game time. WinGame is due at the same
// moment and slows time to 0.3, which stretches it to about 5.7 real seconds unless the scale
// changes again.
void GameManager::ShakeWin() {
    if (shakecam) shakecam->Priority = SHAKE_PRIORITY;
    Invoke([this] { StopShake(); }, shakeDuration + WIN_SHAKE_EXTRA);
}

void GameManager::StopShake() {
    if (shakecam) shakecam->Priority = 0;
}

void GameManager::WinCheck(int value, Engine::GameObject* puck) {
    if (value != winValue) return;  // equality: a maximum that jumps past the target never wins
    if (_isLost) return;            // merges after the defeat screen win nothing
    // Raised at once, ahead of the delayed win screen: the fail controller takes it as the win, so
    // sensors that fill up in the meantime do not lose the level.
    context().Get<LevelEvents>().OnStopSpawner.Raise();
    if (puck) {
        if (auto* p = puck->GetComponent<Puck>()) p->SetEnabled(false);
        Engine::ComponentRegistry::ProcessWide().Add(*puck, "PuckWinMove");
    }
    // The shake and the win screen share a delay of 1.2 s, and the fire trail comes 0.2 s before
    // them. These calls are due after the manager has switched itself off below, and the win
    // sequence depends on their still running.
    Invoke([this] { ShakeWin(); }, WIN_SCREEN_DELAY);
    Invoke([this] { WinGame(); }, WIN_SCREEN_DELAY);
    Invoke([this] { ShowFireTrail(); }, FIRE_TRAIL_DELAY);
    // Comes last because switching off drops the event connections: a further merge cannot start a
    // second win, and a game over no longer reaches this manager. OnDisable also clears the shared
    // control lock.
    SetEnabled(false);
}

void GameManager::ShowFireTrail() {
    if (fireTrail) fireTrail->SetActive(true);
}

void GameManager::WinGame() {
    context().Get<LevelEvents>().OnWinGame.Raise();
    const int n = Engine::Prefs::GetInt(Keys::Level_GUI);
    Services::Analytics::AnalyticsService::Of(context()).TrackLevelComplete(n, LevelManager::CurrentLevelPlayData(context()));
    Platform::Haptics::LightTap();
    Engine::Time::SetTimeScale(WIN_TIME_SCALE);
    // Priority 3 is above the shake camera's 2, so the win camera outranks the shake that starts
    // at the same time.
    if (winCam) winCam->Priority = WIN_CAM_PRIORITY;
    if (levelNumWinPopUp) levelNumWinPopUp->SetText(LevelText());
    if (winPopUp) winPopUp->SetActive(true);
}

// The flag is set first so that a merge still under way cannot win. The manager stays enabled, so
// merges behind the defeat screen keep shaking the camera.
void GameManager::GameOver() {
    _isLost = true;
    const int n = Engine::Prefs::GetInt(Keys::Level_GUI);
    Services::Analytics::AnalyticsService::Of(context()).TrackLevelFail(n, LevelManager::CurrentLevelPlayData(context()));
    if (levelNumFailPopUp) levelNumFailPopUp->SetText(LevelText());
    if (defeatPopUp) defeatPopUp->SetActive(true);
}

void GameManager::SlowMoDelay() { Invoke([this] { SetSlowMo(); }, SLOW_MO_DELAY); }

// A pending return to normal speed is cancelled first; otherwise the end of an earlier slow motion
// would cut this one short. The 0.15 s are game time, so at a scale of 0.2 the effect lasts 0.15 /
// 0.2 = 0.75 real seconds.
void GameManager::SetSlowMo() {
    Platform::Haptics::HeavyTap();
    CancelInvoke(_unsetSlowMoCall);
    Engine::Time::SetTimeScale(SLOW_MO_SCALE);
    _unsetSlowMoCall = Invoke([this] { UnSetSlowMo(); }, SLOW_MO_TIME);
}

// Sets the scale to 1 outright; the value from before the slow motion is not remembered.
void GameManager::UnSetSlowMo() { Engine::Time::SetTimeScale(1); }

void GameManager::ShowWinParticles(Engine::GameObject* parent) {
    if (!winParticles || !parent) return;
    winParticles->transform()->SetPosition(parent->transform()->position());
    winParticles->transform()->SetParent(parent->transform());
    winParticles->SetActive(true);
}
