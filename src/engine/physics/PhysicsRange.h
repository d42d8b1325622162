#pragma once
// The range of places and sizes handed to Box2D, which aborts on numbers that are not finite.
// Designer numbers are checked when a file is read; this catches what arithmetic makes of
// them in range (a chain of large scales), and holds such a value at the edge instead.
#include <algorithm>
#include <cmath>

#include <box2d/b2_math.h>

#include "engine/core/FieldCodec.h"

namespace Engine {

constexpr float MAX_PHYSICS_COORDINATE = MAX_WORLD_COORDINATE;

inline bool InPhysicsRange(float v) { return std::fabs(v) <= MAX_PHYSICS_COORDINATE; }  // false for NaN
inline bool InPhysicsRange(b2Vec2 v) { return InPhysicsRange(v.x) && InPhysicsRange(v.y); }

inline float ToPhysicsRange(float v) {
    if (std::isnan(v)) return 0.0f;
    return std::clamp(v, -MAX_PHYSICS_COORDINATE, MAX_PHYSICS_COORDINATE);
}
inline b2Vec2 ToPhysicsRange(b2Vec2 v) { return {ToPhysicsRange(v.x), ToPhysicsRange(v.y)}; }
// Angles in radians: any finite value is fine.
inline float ToPhysicsAngle(float radians) { return std::isfinite(radians) ? radians : 0.0f; }

}  // namespace Engine
