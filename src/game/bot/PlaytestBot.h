#pragma once
// Plays levels as a player would, through the same input: drags the control puck's ring and
// lets go where its ShotPlanner found the best outcome, presses "continue" after a win and "restart" after a loss, "modal_ok" on the fail
// warning. Quits after `--levels N` levels (default 1); `--bot-candidates N` sets the shots
// its planner tries per move (default the full grid).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/bot/ShotPlanner.h"

class PucksControl;

class PlaytestBot : public Engine::Component {
public:
    static constexpr float MIN_PULL_MARGIN = 0.05f;  // beyond the control's minimum distance
    static constexpr int DRAG_FRAMES = 4;         // down, moves, up

    int levelsToPlay = 1;
    int levelsPlayed = 0;
    int wins = 0, losses = 0;

    void Awake() override;
    void OnDestroy() override;

    // Called in the input phase of every frame.
    void Drive();
    const ShotPlanner& planner() const { return _planner; }

private:
    class InputHook;
    // Where to pull the ring so that the puck flies towards something worth hitting.
    Engine::Vector2 ChoosePull(PucksControl& control);
    void EndLevel(bool won);

    std::unique_ptr<InputHook> _hook;
    ShotPlanner _planner;
    int _dragFrame = -1;
    Engine::Vector2 _from{}, _to{};
    bool _endPressed = false;
};
