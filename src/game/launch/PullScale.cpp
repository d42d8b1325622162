/*
 * Converts finger travel to launch pull and back, keeping the vector's direction and rescaling its
 * length through a curve and its inverse.
 */
#include "game/launch/PullScale.h"

#include <cmath>

namespace PullScale {

float PullLength(float travel) {
    if (travel <= KNEE) return travel;
    const float extra = travel - KNEE;
    // A travel of 4 gives 4 + 0.55 × 2² = 6.2, and TravelLength(6.2) returns 4.
    return travel + GAIN * extra * extra;
}

float TravelLength(float pullPerMass) {
    if (pullPerMass <= KNEE) return pullPerMass;
    // p = KNEE + e + GAIN e²  →  e = (−1 + √(1 + 4 GAIN (p − KNEE))) / (2 GAIN)
    const float extra = (-1 + std::sqrt(1 + 4 * GAIN * (pullPerMass - KNEE))) / (2 * GAIN);
    return KNEE + extra;
}

namespace {
// Masses up to 1e-6 count as 1, keeping ToTravel's divisions finite.
float Weight(float mass) { return mass > 1e-6f ? mass : 1.0f; }
}  // namespace

Engine::Vector2 ToPull(Engine::Vector2 travel, float mass) {
    const float d = travel.Magnitude();
    return d > 1e-6f ? travel * (Weight(mass) * PullLength(d) / d) : travel;
}

Engine::Vector2 ToTravel(Engine::Vector2 pull, float mass) {
    const float p = pull.Magnitude() / Weight(mass);
    return p > 1e-6f ? pull * (TravelLength(p) / (p * Weight(mass))) : pull;
}

}  // namespace PullScale
