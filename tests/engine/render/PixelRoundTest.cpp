// Inline pixel rounding must give std::lround's answer everywhere the renderer rounds: halves
// away from zero, and the float just below a half (where adding 0.5 rounds up by mistake).
#include "engine/render/PixelRound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

TEST(PixelRound, AgreesWithTheLibraryOnHalvesNeighboursAndLargeValues) {
    std::vector<float> values = {0.0f, -0.0f, 0.5f, -0.5f, 1.5f, -1.5f, 2.5f, -2.5f, 0.49999997f, -0.49999997f,
                                 1e-30f, 8388607.5f, 8388608.0f, -8388609.0f, 16777217.0f, 1e9f, -1e9f};
    // Every quarter between -1000 and 1000, with both neighbouring floats.
    for (int q = -4000; q <= 4000; ++q) {
        const float v = static_cast<float>(q) / 4;
        values.insert(values.end(), {v, std::nextafter(v, 1e9f), std::nextafter(v, -1e9f)});
    }
    for (float v : values) EXPECT_EQ(Engine::RoundPixel(v), static_cast<int>(std::lround(v))) << v;
}

TEST(PixelRound, ChannelsClampThenRound) {
    for (float v : {-1.0f, -0.0f, 0.0f, 0.001f, 0.5f / 255, 0.5f, 127.5f / 255, 0.999f, 1.0f, 2.0f})
        EXPECT_EQ(Engine::RoundByte(v), static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255))) << v;
}

}  // namespace
