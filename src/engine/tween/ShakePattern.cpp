/*
 * Computes a shake's offset at any time from its parameters alone. The time picks a segment, both
 * end points are derived by hashing the seed with their index, and the result lies on the line
 * between them.
 */
#include "engine/tween/ShakePattern.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Uniform in [0, 1) from the seed, the point and a channel.
float Unit(uint64_t seed, int point, int channel) {
    uint64_t h = Mix(seed ^ Mix(static_cast<uint64_t>(point) * 4 + static_cast<uint64_t>(channel)));
    // The top 24 bits fit a float exactly, so the quotient cannot round up to 1.
    return static_cast<float>(h >> 40) / static_cast<float>(1ull << 24);
}

int PointCount(const ShakeParams& s) {
    // Counts segments, one more than the points: vibrato 10 over 0.5 s gives 5 points and 6
    // segments.
    return std::max(2, static_cast<int>(std::lround(s.vibrato * s.duration)) + 1);
}

Vector3 Point(const ShakeParams& s, int k, int count) {
    if (k <= 0 || k >= count) return {};
    // Each point roughly reverses the previous direction, deviating by up to `randomness`.
    float base = Unit(s.seed, 0, 0) * 360.0f;
    float deviation = (Unit(s.seed, k, 1) * 2 - 1) * Mathf::Clamp(s.randomness, 0, 180);
    float angle = (base + 180.0f * static_cast<float>(k) + deviation) * DEG2RAD;
    // With 6 segments, point 3 keeps half the strength.
    float fade = s.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(count) : 1.0f;
    Vector3 p{std::cos(angle) * s.strength.x, std::sin(angle) * s.strength.y, std::cos(angle) * s.strength.z};
    return p * fade;
}

}  // namespace

Vector3 ShakeOffset(const ShakeParams& s, float t) {
    int count = PointCount(s);  // segments: origin, count-1 points, origin
    float pos = Mathf::Clamp01(t) * static_cast<float>(count);
    // At t = 1 this stays on the last segment with frac 1, which lands on the origin.
    int k = std::min(static_cast<int>(pos), count - 1);
    float frac = pos - static_cast<float>(k);
    Vector3 offset = Vector3::Lerp(Point(s, k, count), Point(s, k + 1, count), frac);
    if (s.snapping) offset = {std::round(offset.x), std::round(offset.y), std::round(offset.z)};
    return offset;
}

}  // namespace Engine
