#pragma once
// The run's one seeded generator. Distributions are written out here rather than taken from
// <random> so that a seed gives the same game on every standard library.
#include <cstdint>
#include <random>

namespace Engine {

class Random {
public:
    static void Seed(uint64_t seed) { _engine.seed(seed); }
    // [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max]
    static float Range(float min, float max);
    // [0, 1]
    static float Value();
    static uint32_t Next() { return static_cast<uint32_t>(_engine()); }

private:
    static inline std::mt19937 _engine{0};
};

}  // namespace Engine
