/*
 * Checks how loop count and loop type shape a tween's value over time and when completion fires. A
 * parameterised test samples a linear tween every quarter second against a table; two further
 * tests cover easing on the way back and an endless tween that is stopped by hand. Completion
 * belongs to the whole run and not to a single cycle.
 */
#include <algorithm>

#include "TweenFixture.h"

using namespace Engine;
using TweenTesting::TweenTest;

namespace {

// x of a linear 0 → 1 tween of 0.5 s per cycle, sampled every quarter second.
struct LoopCase {
    const char* name;
    // The number of cycles in all, with −1 for no end; a row with −1 expects no completion.
    int loops;
    LoopType type;
    // At 0.25, 0.5, 0.75, 1.0, 1.25 s; a restart shows the new cycle at the boundary.
    std::vector<float> samples;
    int completions;
};

std::string LoopName(const ::testing::TestParamInfo<LoopCase>& param) {
    std::string n = param.param.name;
    // gtest does not accept spaces in these names; other punctuation in a row's name would need
    // replacing too.
    std::replace(n.begin(), n.end(), ' ', '_');
    return n;
}

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, CyclesAsTold) {
    const LoopCase& c = GetParam();
    Transform* t = Object()->transform();
    int completions = 0;
    Tweens::MoveX(t, 1, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
    for (size_t i = 0; i < c.samples.size(); ++i) {
        Seconds(0.25f);
        EXPECT_NEAR(t->position().x, c.samples[i], 1e-4f) << c.name << " at " << 0.25f * (i + 1) << " s";
    }
    EXPECT_EQ(completions, c.completions) << c.name;
}

// With two restarting cycles the sample at 0.5 s is 0, as the second has begun, but at 1.0 s none
// follows and the value stays at 1. Two yoyo cycles end where they began.
INSTANTIATE_TEST_SUITE_P(TweenLoopTypes, TweenLoops,
                         ::testing::Values(LoopCase{"once", 1, LoopType::Restart, {0.5f, 1, 1, 1, 1}, 1},
                                           LoopCase{"restart", 2, LoopType::Restart, {0.5f, 0, 0.5f, 1, 1}, 1},
                                           LoopCase{"yoyo", 2, LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0}, 1},
                                           LoopCase{"endless yoyo", -1, LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0.5f}, 0}),
                         LoopName);

TEST_F(TweenTest, YoyoLegsMirrorTheirEase) {
    // Each leg of a back-and-forth path eases the same way (the moving platform).
    Transform* t = Object()->transform();
    Tweens::MoveX(t, 1, 1).SetEase(Ease::OutQuad).SetLoops(-1, LoopType::Yoyo);
    Frames(30);
    const float forward = t->position().x;
    Frames(60);
    // Easing afresh on the way back would give 1 − 0.75 = 0.25 here instead.
    EXPECT_NEAR(t->position().x, forward, 1e-4f);  // half way back, time-mirrored: same place
    EXPECT_NEAR(forward, 0.75f, 1e-4f);
}

TEST_F(TweenTest, EndlessTweenRunsUntilStoppedAndCompletesAtTheEndOfItsCycle) {
    Transform* t = Object()->transform();
    bool completed = false;
    TweenHandle h = Tweens::MoveX(t, 1, 0.5f).SetLoops(-1, LoopType::Restart).OnComplete([&] { completed = true; });
    // This is 0.1 s into the 21st cycle, so the stop below has to jump from mid-cycle to that
    // cycle's end.
    Seconds(10.1f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(completed);
    h.Stop(true);
    EXPECT_FLOAT_EQ(t->position().x, 1);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(h.IsActive());
}

}  // namespace
