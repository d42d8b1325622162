#include "game/bot/ShotPlanner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/launch/PucksControl.h"

namespace {

constexpr float DEG2RAD = 3.14159265f / 180.0f;

// Straight up-field, for a field that cannot be copied or is too large to.
const Engine::Vector2 UNPLANNED_PULL{0, -PucksControl::ShootingForce};

// A glide of `flight` metres under linear drag c needs a start speed of flight × c, so the pull
// is flight × c × mass / ShootingForce.
float PullFor(float flight, const BodyState& body) {
    const float drag = std::max(body.linearDamping, 0.1f);
    return flight * drag * body.mass.mass / PucksControl::ShootingForce;
}

b2Vec2 DirectionOf(const ShotPlanner::Candidate& c) { return {std::cos(c.angle * DEG2RAD), std::sin(c.angle * DEG2RAD)}; }

// The i-th of `count` values spread evenly from lo to hi; the middle when there is one.
float Spread(int i, int count, float lo, float hi) {
    return count == 1 ? 0.5f * (lo + hi) : lo + static_cast<float>(i) * ((hi - lo) / static_cast<float>(count - 1));
}

}  // namespace

ShotPlanner::ShotPlanner(int candidates, int threads, BotSkill skill)
    : _skill(skill), _workers(std::make_unique<ShotWorkers>(threads)) {
    candidates = std::clamp(candidates, 1, MAX_CANDIDATES);
    // Flights × directions ≈ candidates, in the full grid's proportion of 4 to 13.
    const float share = static_cast<float>(FLIGHTS) / DIRECTIONS;
    const int flights = std::clamp(static_cast<int>(std::lround(std::sqrt(candidates * share))), 1, candidates);
    const int directions = candidates / flights;
    _candidates.reserve(static_cast<size_t>(flights * directions));
    for (int f = 0; f < flights; ++f)
        for (int d = 0; d < directions; ++d)
            _candidates.push_back({Spread(d, directions, MIN_ANGLE, MAX_ANGLE), Spread(f, flights, MIN_FLIGHT, MAX_FLIGHT)});
}

float ShotPlanner::Score(const ShotOutcome& outcome, const FieldSnapshot& field) {
    float score = 0;
    for (int value : outcome.merges) score += 20.0f * std::log2(static_cast<float>(value));
    if (outcome.reachedTarget) score += 10000.0f;
    if (outcome.launchedLost) score -= 50.0f;  // a wasted move
    const int sensors = static_cast<int>(field.sensors.size());
    if (sensors > 0) {
        if (outcome.peakSensorsHit >= sensors) score -= 5000.0f;
        score -= 60.0f * static_cast<float>(outcome.finalSensorsHit) / static_cast<float>(sensors);
    }
    // Without a merge, rest near a partner for the next one.
    if (outcome.merges.empty() && outcome.nearestEqualDistance >= 0) score -= 2.0f * outcome.nearestEqualDistance;
    // Up-field is away from the fail line.
    score += 0.3f * outcome.restPosition.y;
    return score;
}

std::vector<int> ShotPlanner::CandidatesToTry() {
    std::vector<int> all(_candidates.size());
    std::iota(all.begin(), all.end(), 0);
    if (_skill == BotSkill::Careful || all.size() <= static_cast<size_t>(LOOSE_LOOKS)) return all;
    // A few distinct candidates, drawn on this thread so the draws keep the run's order.
    for (int i = 0; i < LOOSE_LOOKS; ++i) std::swap(all[static_cast<size_t>(i)], all[static_cast<size_t>(Engine::Random::Range(i, static_cast<int>(all.size())))]);
    all.resize(LOOSE_LOOKS);
    return all;
}

Engine::Vector2 ShotPlanner::ChoosePull(const FieldSnapshot& field) {
    if (field.bodies.size() > MAX_FIELD_BODIES) {
        if (_unplannedShots++ == 0)
            Engine::Log::Warning("ShotPlanner: " + std::to_string(field.bodies.size()) + " bodies on the field, more than " +
                                 std::to_string(MAX_FIELD_BODIES) + "; shooting up-field without planning");
        return UNPLANNED_PULL;
    }
    const BodyState& body = field.bodies[static_cast<size_t>(field.pucks[static_cast<size_t>(field.controlPuck)].body)];
    const std::vector<int> tried = CandidatesToTry();
    std::vector<float> scores(tried.size());
    const ShotSimulation simulation(field);
    // Handed out last first: the long flights come last in the grid and take longest, so a
    // thread that takes one early is not the one still busy when the others are done.
    _workers->Run(static_cast<int>(tried.size()), [&](int job, int) {
        const int i = static_cast<int>(tried.size()) - 1 - job;
        const Candidate& c = _candidates[static_cast<size_t>(tried[static_cast<size_t>(i)])];
        const b2Vec2 impulse = (PullFor(c.flight, body) * PucksControl::ShootingForce) * DirectionOf(c);
        scores[static_cast<size_t>(i)] = Score(simulation.Run(impulse, HORIZON_SECONDS, WAIT_STEPS), field);
    });
    // In order, so ties keep the first candidate whatever thread finished first.
    float bestScore = -1e30f;
    size_t best = scores.size();
    for (size_t i = 0; i < scores.size(); ++i)
        if (scores[i] > bestScore) bestScore = scores[i], best = i;
    if (best == scores.size()) return UNPLANNED_PULL;  // no outcome could be ranked
    Candidate aim = _candidates[static_cast<size_t>(tried[best])];
    if (_skill == BotSkill::Loose) {
        aim.angle += Engine::Random::Range(-LOOSE_ANGLE_ERROR, LOOSE_ANGLE_ERROR);
        aim.flight *= 1.0f + Engine::Random::Range(-LOOSE_FLIGHT_ERROR, LOOSE_FLIGHT_ERROR);
    }
    const float pull = PullFor(aim.flight, body);
    const b2Vec2 direction = DirectionOf(aim);
    return {-pull * direction.x, -pull * direction.y};
}

Engine::Vector2 ShotPlanner::ChoosePull(const PucksControl& control, int targetValue) {
    const auto started = std::chrono::steady_clock::now();
    Engine::Vector2 pull = UNPLANNED_PULL;
    FieldSnapshot field;
    if (FieldSnapshot::Capture(control, targetValue, field)) pull = ChoosePull(field);
    _thinkingSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ++_shotsChosen;
    return pull;
}
