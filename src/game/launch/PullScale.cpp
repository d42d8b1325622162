#include "game/launch/PullScale.h"

#include <cmath>

namespace PullScale {

float PullLength(float travel) {
    if (travel <= KNEE) return travel;
    const float extra = travel - KNEE;
    return travel + GAIN * extra * extra;
}

float TravelLength(float pull) {
    if (pull <= KNEE) return pull;
    // pull = KNEE + e + GAIN e²  →  e = (−1 + √(1 + 4 GAIN (pull − KNEE))) / (2 GAIN)
    const float extra = (-1 + std::sqrt(1 + 4 * GAIN * (pull - KNEE))) / (2 * GAIN);
    return KNEE + extra;
}

Engine::Vector2 ToPull(Engine::Vector2 travel) {
    const float d = travel.Magnitude();
    return d > 1e-6f ? travel * (PullLength(d) / d) : travel;
}

Engine::Vector2 ToTravel(Engine::Vector2 pull) {
    const float p = pull.Magnitude();
    return p > 1e-6f ? pull * (TravelLength(p) / p) : pull;
}

}  // namespace PullScale
