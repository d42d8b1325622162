#include "game/bot/ShotPlanner.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "game/launch/PucksControl.h"

namespace {

constexpr float DEG2RAD = 3.14159265f / 180.0f;

// A glide of `flight` metres under linear drag c needs a start speed of flight × c, so the pull
// is flight × c × mass / ShootingForce.
float PullFor(float flight, const BodyState& body) {
    const float drag = std::max(body.linearDamping, 0.1f);
    return flight * drag * body.mass.mass / PucksControl::ShootingForce;
}

// The i-th of `count` values spread evenly from lo to hi; the middle when there is one.
float Spread(int i, int count, float lo, float hi) {
    return count == 1 ? 0.5f * (lo + hi) : lo + static_cast<float>(i) * ((hi - lo) / static_cast<float>(count - 1));
}

}  // namespace

ShotPlanner::ShotPlanner(int candidates) {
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

Engine::Vector2 ShotPlanner::ChoosePull(const PucksControl& control, int targetValue) {
    const auto started = std::chrono::steady_clock::now();
    Engine::Vector2 best{0, -PucksControl::ShootingForce};  // straight up when the field cannot be copied
    FieldSnapshot field;
    if (FieldSnapshot::Capture(control, targetValue, field)) {
        const BodyState& body = field.bodies[field.pucks[field.controlPuck].body];
        const ShotSimulation simulation(field);
        float bestScore = -1e30f;
        for (const Candidate& c : _candidates) {
            const float pull = PullFor(c.flight, body);
            const b2Vec2 direction{std::cos(c.angle * DEG2RAD), std::sin(c.angle * DEG2RAD)};
            const b2Vec2 impulse = (pull * PucksControl::ShootingForce) * direction;
            const float score = Score(simulation.Run(impulse, HORIZON_SECONDS, WAIT_STEPS), field);
            if (score > bestScore) bestScore = score, best = {-pull * direction.x, -pull * direction.y};
        }
    }
    _thinkingSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ++_shotsChosen;
    return best;
}
