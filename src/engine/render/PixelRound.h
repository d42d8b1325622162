#pragma once
// Rounding to whole pixels, as std::lround does (halves away from zero), inline: a frame rounds
// some 17,000 coordinates and colour channels, and the library call is most of what that costs.
#include <cmath>

namespace Engine {

inline int RoundPixel(float v) {
    // Outside int's range, and NaN, the library answers (whatever it answers, the same).
    if (!(std::fabs(v) < 8388608.0f)) return static_cast<int>(std::lround(v));
    const int whole = static_cast<int>(v);              // toward zero
    const float rest = v - static_cast<float>(whole);   // exact below 2^23
    return whole + (rest >= 0.5f) - (rest <= -0.5f);
}

// A channel in [0, 1] as a byte, rounded as RoundPixel.
inline int RoundByte(float v) {
    return RoundPixel((v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v) * 255);
}

}  // namespace Engine
