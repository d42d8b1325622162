#pragma once
// Chooses the control puck's pull by trying candidate shots (flight directions × distances)
// on copies of the field and keeping the best outcome: merges first, higher values better,
// the layout's target above all; a shot that fills the fail sensors is the worst.
#include "engine/core/Math.h"
#include "game/bot/ShotSimulation.h"

class PucksControl;

class ShotPlanner {
public:
    static constexpr float MIN_ANGLE = 42.0f, MAX_ANGLE = 138.0f, ANGLE_STEP = 8.0f;  // degrees, 90 = up-field
    static constexpr float MIN_FLIGHT = 4.0f, MAX_FLIGHT = 16.0f, FLIGHT_STEP = 4.0f;  // metres to glide
    static constexpr float HORIZON_SECONDS = 1.3f;
    static constexpr int WAIT_STEPS = 3;  // the drag's frames before the release

    // The pull vector (ring minus rest position) to give `control`; deterministic for a field.
    Engine::Vector2 ChoosePull(const PucksControl& control, int targetValue);

    // Ranks an outcome; higher is better.
    static float Score(const ShotOutcome& outcome, const FieldSnapshot& field);

    // Wall time spent choosing, kept apart from the game's own time.
    double thinkingSeconds() const { return _thinkingSeconds; }
    int shotsChosen() const { return _shotsChosen; }

private:
    double _thinkingSeconds = 0;
    int _shotsChosen = 0;
};
