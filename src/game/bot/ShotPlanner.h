#pragma once
// Chooses the control puck's pull by trying candidate shots (flight directions × distances)
// on copies of the field and keeping the best outcome: merges first, higher values better,
// the layout's target above all; a shot that fills the fail sensors is the worst.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "game/bot/ShotSimulation.h"
#include "game/bot/ShotWorkers.h"

class PucksControl;

// How a player aims. Careful tries every candidate and takes the best; loose looks at a few
// candidates drawn at random, takes the best of those and misses it by a little, as a casual
// player does.
enum class BotSkill { Careful, Loose };

class ShotPlanner {
public:
    static constexpr float MIN_ANGLE = 42.0f, MAX_ANGLE = 138.0f;  // degrees, 90 = up-field
    static constexpr float MIN_FLIGHT = 4.0f, MAX_FLIGHT = 16.0f;  // metres to glide
    // The full grid: 13 directions 8 degrees apart × 4 flights 4 m apart.
    static constexpr int DIRECTIONS = 13, FLIGHTS = 4, FULL_CANDIDATES = DIRECTIONS * FLIGHTS;
    static constexpr int MAX_CANDIDATES = 400;
    static constexpr float HORIZON_SECONDS = 1.3f;
    static constexpr int WAIT_STEPS = 3;  // the drag's frames before the release
    // A copy of a field beyond this many bodies is not made: its contacts grow with the square
    // of a crowd (5,000 pucks in one spot took 700 MB per copy), once per thread.
    static constexpr size_t MAX_FIELD_BODIES = 400;
    // The loose player: candidates looked at, and how far its aim strays.
    static constexpr int LOOSE_LOOKS = 4;
    static constexpr float LOOSE_ANGLE_ERROR = 7.0f;    // degrees, either way
    static constexpr float LOOSE_FLIGHT_ERROR = 0.25f;  // share of the flight, either way

    struct Candidate {
        float angle;   // degrees
        float flight;  // metres
    };

    // Fewer candidates play worse but think faster (long runs under the sanitizers); the grid
    // keeps the full one's proportions and ranges. Clamped to 1..MAX_CANDIDATES. `threads`
    // play a move's candidates side by side and change nothing in what it chooses.
    explicit ShotPlanner(int candidates = FULL_CANDIDATES, int threads = 1, BotSkill skill = BotSkill::Careful);

    // The shots tried for every move, flights outer, directions inner (ties keep the first).
    const std::vector<Candidate>& candidates() const { return _candidates; }
    BotSkill skill() const { return _skill; }
    int threads() const { return _workers->threads(); }

    // The pull vector (ring minus rest position) to give `control`. Careful: a function of the
    // field alone; loose: also of the run's random draws.
    Engine::Vector2 ChoosePull(const PucksControl& control, int targetValue);
    // The same for a field already copied; straight up-field when it is too large to copy.
    Engine::Vector2 ChoosePull(const FieldSnapshot& field);

    // Ranks an outcome; higher is better.
    static float Score(const ShotOutcome& outcome, const FieldSnapshot& field);

    // Wall time spent choosing, kept apart from the game's own time.
    double thinkingSeconds() const { return _thinkingSeconds; }
    int shotsChosen() const { return _shotsChosen; }
    int unplannedShots() const { return _unplannedShots; }  // fields too large to copy

private:
    std::vector<int> CandidatesToTry();

    std::vector<Candidate> _candidates;
    BotSkill _skill;
    std::unique_ptr<ShotWorkers> _workers;
    double _thinkingSeconds = 0;
    int _shotsChosen = 0;
    int _unplannedShots = 0;
};
