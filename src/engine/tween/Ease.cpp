/*
 * Evaluates easing curves and converts between curves and their names. The name table is indexed
 * by the enum's value in both directions, so the two must change together.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <iterator>

#include "engine/core/Math.h"

namespace Engine {

namespace {

constexpr const char* NAMES[] = {"Linear",  "InSine",    "OutSine",    "InOutSine",
                                 "InQuad",  "OutQuad",   "InOutQuad",  "InCubic",
                                 "OutCubic", "InOutCubic"};
// Catches a missing or extra name, but not two names in the wrong order.
static_assert(std::size(NAMES) == static_cast<size_t>(Ease::InOutCubic) + 1);

}  // namespace

float EaseValue(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * PI / 2);
        case Ease::OutSine: return std::sin(t * PI / 2);
        case Ease::InOutSine: return -(std::cos(PI * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // Two mirrored halves that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            float u = 1 - t;
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
        }
    }
    // Reached for a value outside the enum, which then acts as linear.
    return t;
}

const char* EaseName(Ease ease) {
    auto i = static_cast<size_t>(ease);
    return i < std::size(NAMES) ? NAMES[i] : "Linear";
}

// The match is exact, including case.
bool ParseEase(std::string_view name, Ease& out) {
    for (size_t i = 0; i < std::size(NAMES); ++i)
        if (name == NAMES[i]) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

}  // namespace Engine
