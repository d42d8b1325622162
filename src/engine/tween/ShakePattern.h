#pragma once
// The offsets of a shake. A shake visits round(vibrato × duration) random points (at least
// one) between leaving and returning to its origin, moving linearly between them. Each point
// is derived from the shake's seed and its index, so the pattern needs no storage and can be
// evaluated at any time, forwards or backwards (yoyo loops).
#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

struct ShakeParams {
    Vector3 strength{};
    float duration = 0;
    float vibrato = 10;
    float randomness = 90;  // degrees
    bool snapping = false;
    bool fadeOut = true;
    uint64_t seed = 0;
};

// Offset from the origin at normalized time `t` in [0, 1]; zero at 0 and at 1.
Vector3 ShakeOffset(const ShakeParams& shake, float t);

}  // namespace Engine
