#include "game/bot/PlaytestBot.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/hubs/Keys.h"
#include "game/hubs/Scenes.h"
#include "game/launch/PucksControl.h"
#include "game/launch/PullScale.h"
#include "game/level/ButtonClearField.h"
#include "game/level/ButtonContinue.h"
#include "game/level/ButtonRestart.h"
#include "game/level/FailController.h"
#include "game/level/LevelGoals.h"
#include "platform/ads/AdScreen.h"
#include "services/ads/ApplovinMax.h"

REGISTER_COMPONENT(PlaytestBot) { type.Field("levelsToPlay", &PlaytestBot::levelsToPlay); }

namespace {

// The run's value of `key` into `out`; false, with a log line when it is malformed.
bool ReadWholeNumber(const Engine::RunOptions& options, const char* key, int& out) {
    if (!options.Has(key)) return false;
    const std::string text = options.Get(key);
    try {
        size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used == text.size()) {
            out = value;
            return true;
        }
    } catch (const std::exception&) {
    }
    Engine::Log::Error(std::string("--") + key + " must be a whole number, not \"" + text + "\"");
    return false;
}

}  // namespace

class PlaytestBot::InputHook : public Engine::RuntimeSystem {
public:
    explicit InputHook(PlaytestBot& bot) : _bot(bot) {}
    void OnInput() override { _bot.Drive(); }

private:
    PlaytestBot& _bot;
};

bool PlaytestBot::ParseSkill(const std::string& name, BotSkill& out) {
    if (name == "careful") out = BotSkill::Careful;
    else if (name == "loose") out = BotSkill::Loose;
    else return false;
    return true;
}

void PlaytestBot::Awake() {
    const Engine::RunOptions& options = context().Get<Engine::RunOptions>();
    ReadWholeNumber(options, "levels", levelsToPlay);
    ReadWholeNumber(options, "bot-moves", maxMoves);
    ReadWholeNumber(options, "bot-clears", clearsPerLevel);
    int candidates = ShotPlanner::FULL_CANDIDATES;
    ReadWholeNumber(options, "bot-candidates", candidates);
    int threads = std::min(DEFAULT_THREADS, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    ReadWholeNumber(options, "bot-threads", threads);
    BotSkill skill = BotSkill::Careful;
    if (options.Has("bot-skill") && !ParseSkill(options.Get("bot-skill"), skill))
        Engine::Log::Error("--bot-skill must be careful or loose, not \"" + options.Get("bot-skill") + "\"");
    _planner = ShotPlanner(candidates, threads, skill);
    _hook = std::make_unique<InputHook>(*this);
    context().runtime().AddSystem(_hook.get());
    _lastShotAt = Engine::Time::unscaledTime();
}

void PlaytestBot::OnDestroy() {
    if (_hook) context().runtime().RemoveSystem(_hook.get());
    _hook.reset();
}

void PlaytestBot::ReportThinking() {
    char thinking[160];
    std::snprintf(thinking, sizeof thinking, "PlaytestBot: %d shots chosen in %.3f s of thinking on %d threads",
                  _planner.shotsChosen(), _planner.thinkingSeconds(), _planner.threads());
    Engine::Log::Info(thinking);
}

void PlaytestBot::EndLevel(bool won) {
    (won ? wins : losses)++;
    if (won) movesToWin.push_back(_levelMoves);
    ++levelsPlayed;
    Engine::Log::Info(std::string("PlaytestBot: level ") + (won ? "won" : "lost") + " (" + std::to_string(levelsPlayed) +
                      " of " + std::to_string(levelsToPlay) + ")");
    _levelMoves = 0;
    _levelClears = 0;
    _clearAsked = false;
    _lastShotAt = Engine::Time::unscaledTime();
    if (levelsPlayed < levelsToPlay) return;
    ReportThinking();
    context().runtime().RequestQuit();
}

void PlaytestBot::GiveUp(const std::string& why) {
    gaveUp = true;
    Engine::Log::Error("PlaytestBot: gave up level " + std::to_string(Engine::Prefs::GetInt(Keys::Level_GUI)) +
                       " (layout " + std::to_string(Engine::Prefs::GetInt(Keys::Level)) + "): " + why);
    ReportThinking();
    context().runtime().RequestQuit(GAVE_UP_STATUS);
}

void PlaytestBot::Drive() {
    Engine::Runtime& rt = context().runtime();
    // Only a level in play can be stuck: the start-up scene waits on the kit in real time.
    if (rt.activeScene() != Scenes::GAME) {
        _lastShotAt = Engine::Time::unscaledTime();
        return;
    }
    if (WaitOutAd()) return;
    // End-of-level screens: the buttons are found only while their screen is shown.
    if (rt.FindObjectOfType<ButtonContinue>() || rt.FindObjectOfType<ButtonRestart>()) {
        _lastShotAt = Engine::Time::unscaledTime();  // an ad may hold the screen for a while
        if (_endPressed) return;
        _endPressed = true;
        const bool won = rt.FindObjectOfType<ButtonContinue>() != nullptr;
        EndLevel(won);
        if (levelsPlayed < levelsToPlay) Engine::Input::PressButton(won ? "continue" : "restart");
        _dragFrame = -1;
        return;
    }
    _endPressed = false;
    if (auto* fc = rt.FindObjectOfType<FailController>(); fc && fc->modalScreen && fc->modalScreen->activeInHierarchy()) {
        Engine::Input::PressButton("modal_ok");
        return;
    }
    if (_dragFrame >= 0) {
        const float t = static_cast<float>(_dragFrame) / DRAG_FRAMES;
        const Engine::Vector2 p = _from + (_to - _from) * t;
        if (_dragFrame == 0) Engine::Input::PointerDown(p);
        else if (_dragFrame < DRAG_FRAMES) Engine::Input::PointerMove(p);
        else Engine::Input::PointerUp(_to);
        _dragFrame = _dragFrame < DRAG_FRAMES ? _dragFrame + 1 : -1;
        return;
    }
    if (gaveUp) return;
    if (_clearAsked) {
        // The rewarded ad is on its way: a player waits for it rather than shooting.
        const auto* adapter = Services::Ads::ApplovinMax::Of(context());
        if (adapter && adapter->onRewardedCloseCallback) {
            _lastShotAt = Engine::Time::unscaledTime();
            return;
        }
        _clearAsked = false;  // answered: granted, refused or failed
    }
    std::vector<PucksControl*> controls;
    rt.FindObjectsOfType(controls);
    for (PucksControl* c : controls) {
        if (!c->isActiveAndEnabled() || c->IsLocked() || c->IsGameStop()) continue;
        if (_levelMoves >= maxMoves) {
            GiveUp(std::to_string(_levelMoves) + " moves without a win or a loss");
            return;
        }
        if (ReachForClear()) return;
        _from = c->StartPos();
        // The finger travels as far as the chosen pull needs, and the control takes the pull
        // itself at the release.
        const Engine::Vector2 pull = ChoosePull(*c);
        c->PlanPull(pull);
        _to = _from + PullScale::ToTravel(pull, c->Mass());
        _dragFrame = 0;
        ++_levelMoves;
        _lastShotAt = Engine::Time::unscaledTime();
        return;
    }
    if (Engine::Time::unscaledTime() - _lastShotAt > IDLE_SECONDS)
        GiveUp("no shot could be made for " + std::to_string(static_cast<int>(IDLE_SECONDS)) + " s");
}

bool PlaytestBot::WaitOutAd() {
    const Platform::Ads::AdScreenState ad = Platform::Ads::AdScreen::Of(context());
    if (!ad.showing) return false;
    _lastShotAt = Engine::Time::unscaledTime();
    // Only at the countdown's end, so that a rewarded ad grants its reward; where the network
    // closes its ads by itself that is the same moment.
    if (ad.closable && ad.secondsLeft <= 0) Platform::Ads::AdScreen::RequestClose();
    return true;
}

// On the warning rather than on the "CAREFUL!" screen: the warning comes first and every time
// the field fills up again, the modal screen at most once a level; a casual player reaches for
// the booster when warned. The modal screen, when it comes, is dismissed first.
bool PlaytestBot::ReachForClear() {
    if (_levelClears >= clearsPerLevel) return false;
    auto* fc = context().runtime().FindObjectOfType<FailController>();
    if (!fc || !fc->warningArea || !fc->warningArea->activeInHierarchy() || fc->IsGameOverFired()) return false;
    ++_levelClears;
    _clearAsked = true;
    Engine::Log::Info("PlaytestBot: pressed the field clear (" + std::to_string(_levelClears) + " of " +
                      std::to_string(clearsPerLevel) + " in this level)");
    Engine::Input::PressButton(ButtonClearField::BUTTON_NAME);
    return true;
}

Engine::Vector2 PlaytestBot::ChoosePull(PucksControl& control) {
    const auto goal = LevelGoals::For(Engine::Prefs::GetInt(Keys::Level));
    Engine::Vector2 pull = _planner.ChoosePull(control, goal ? goal->winValue : 0);
    // A pull at or under the minimum distance would not launch.
    const float length = pull.Magnitude();
    if (length <= control.minDistance) pull = pull * ((control.minDistance + MIN_PULL_MARGIN) / std::max(length, 1e-3f));
    return pull;
}
