#pragma once
// Plays levels as a player would, through the same input: drags the control puck's ring and
// lets go where its ShotPlanner found the best outcome, presses "continue" after a win and
// "restart" after a loss, "modal_ok" on the fail warning. Quits after `--levels N` levels
// (default 1). `--bot-candidates N` sets the shots its planner tries per move (default the full
// grid), `--bot-threads N` how many threads try them, `--bot-skill careful|loose` how it aims.
// `--bot-clears N` lets it press the field-clear button when the fail warning shows, at most N
// times a level (default 0: never); it then waits out the rewarded ad as a player would.
// A level that makes no progress is given up: after `--bot-moves N` moves (default
// MAX_MOVES) without a win or a loss, or when no shot could be made for IDLE_SECONDS; the run
// then quits with GAVE_UP_STATUS.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/bot/ShotPlanner.h"

class PucksControl;

class PlaytestBot : public Engine::Component {
public:
    static constexpr float MIN_PULL_MARGIN = 0.05f;  // beyond the control's minimum distance
    static constexpr int DRAG_FRAMES = 4;            // down, moves, up
    static constexpr int MAX_MOVES = 500;
    static constexpr float IDLE_SECONDS = 60.0f;     // unscaled game time without a shot
    static constexpr int DEFAULT_THREADS = 4;
    static constexpr int GAVE_UP_STATUS = 3;

    int levelsToPlay = 1;
    int levelsPlayed = 0;
    int wins = 0, losses = 0;
    int maxMoves = MAX_MOVES;
    int clearsPerLevel = 0;  // field-clear presses allowed per level
    bool gaveUp = false;
    std::vector<int> movesToWin;  // of every level won, in order

    void Awake() override;
    void OnDestroy() override;

    // Called in the input phase of every frame.
    void Drive();
    const ShotPlanner& planner() const { return _planner; }
    int levelMoves() const { return _levelMoves; }
    int levelClears() const { return _levelClears; }

    // The names `--bot-skill` takes; false for any other.
    static bool ParseSkill(const std::string& name, BotSkill& out);

private:
    class InputHook;
    // Where to pull the ring so that the puck flies towards something worth hitting.
    Engine::Vector2 ChoosePull(PucksControl& control);
    void EndLevel(bool won);
    // While a full-screen ad has the screen: nothing but its close button, once allowed.
    bool WaitOutAd();
    // Presses the field clear when warned and a press is left; true when it pressed.
    bool ReachForClear();
    void GiveUp(const std::string& why);
    void ReportThinking();

    std::unique_ptr<InputHook> _hook;
    ShotPlanner _planner;
    int _dragFrame = -1;
    Engine::Vector2 _from{}, _to{};
    bool _endPressed = false;
    int _levelMoves = 0;
    int _levelClears = 0;      // field-clear presses in this level
    bool _clearAsked = false;  // a press whose rewarded ad has not answered yet
    float _lastShotAt = 0;  // unscaled time of the last shot or level start
};
