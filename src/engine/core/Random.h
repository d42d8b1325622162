#pragma once
// The game's one seeded generator (one per game context). Distributions are written out here rather than taken from
// <random> so that a seed gives the same game on every standard library.
#include <cstdint>
#include <random>

#include "engine/core/Context.h"

namespace Engine {

class Random {
public:
    static void Seed(uint64_t seed) { Current().engine.seed(seed); }
    // [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max]
    static float Range(float min, float max);
    // [0, 1]
    static float Value();
    static uint32_t Next() { return static_cast<uint32_t>(Current().engine()); }

private:
    struct State {
        std::mt19937 engine{0};
    };
    static State& Current() { return Shared<State>(); }
};

}  // namespace Engine
