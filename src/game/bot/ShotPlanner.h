#pragma once
// Chooses the control puck's pull by trying candidate shots (flight directions × distances)
// on copies of the field and keeping the best outcome: merges first, higher values better,
// the layout's target above all; a shot that fills the fail sensors is the worst.
#include <vector>

#include "engine/core/Math.h"
#include "game/bot/ShotSimulation.h"

class PucksControl;

class ShotPlanner {
public:
    static constexpr float MIN_ANGLE = 42.0f, MAX_ANGLE = 138.0f;  // degrees, 90 = up-field
    static constexpr float MIN_FLIGHT = 4.0f, MAX_FLIGHT = 16.0f;  // metres to glide
    // The full grid: 13 directions 8 degrees apart × 4 flights 4 m apart.
    static constexpr int DIRECTIONS = 13, FLIGHTS = 4, FULL_CANDIDATES = DIRECTIONS * FLIGHTS;
    static constexpr int MAX_CANDIDATES = 400;
    static constexpr float HORIZON_SECONDS = 1.3f;
    static constexpr int WAIT_STEPS = 3;  // the drag's frames before the release

    struct Candidate {
        float angle;   // degrees
        float flight;  // metres
    };

    // Fewer candidates play worse but think faster (long runs under the sanitizers); the grid
    // keeps the full one's proportions and ranges. Clamped to 1..MAX_CANDIDATES.
    explicit ShotPlanner(int candidates = FULL_CANDIDATES);

    // The shots tried for every move, flights outer, directions inner (ties keep the first).
    const std::vector<Candidate>& candidates() const { return _candidates; }

    // The pull vector (ring minus rest position) to give `control`; deterministic for a field.
    Engine::Vector2 ChoosePull(const PucksControl& control, int targetValue);

    // Ranks an outcome; higher is better.
    static float Score(const ShotOutcome& outcome, const FieldSnapshot& field);

    // Wall time spent choosing, kept apart from the game's own time.
    double thinkingSeconds() const { return _thinkingSeconds; }
    int shotsChosen() const { return _shotsChosen; }

private:
    std::vector<Candidate> _candidates;
    double _thinkingSeconds = 0;
    int _shotsChosen = 0;
};
