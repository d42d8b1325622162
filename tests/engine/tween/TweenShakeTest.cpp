/*
 * Checks shakes by recording the offset from the rest pose in each frame. As the directions are
 * random, most tests look at peaks, reversals and the return to rest instead of exact points. The
 * fixture seeds Random before every test, so a run repeats; a helper plays one full position
 * shake, while the snapping, rotation and scale tests step their own.
 */
#include "TweenFixture.h"

using namespace Engine;
using TweenTesting::TweenTest;

namespace {

class TweenShake : public TweenTest {
protected:
    // Plays a 1 s shake of strength 1 and vibrato 10 on a new object, so several calls in one test
    // all begin from the same pose.
    std::vector<Vector3> Shake(bool fadeOut, float randomness = 90, bool snapping = false) {
        Transform* t = Object()->transform();
        t->localPosition = {2, 3, -0.1f};
        TweenHandle h = Tweens::ShakePosition(t, 1, 1, 10, randomness, snapping, fadeOut);
        std::vector<Vector3> offsets;  // one per frame, from the origin
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            offsets.push_back(t->localPosition - Vector3{2, 3, -0.1f});
        }
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(t->localPosition, (Vector3{2, 3, -0.1f}));  // back exactly where it began
        return offsets;
    }
    // Largest offset over the frames from `from` up to but not including `to`, which must not
    // exceed the size of v.
    static float Peak(const std::vector<Vector3>& v, size_t from, size_t to) {
        float m = 0;
        for (size_t i = from; i < to; ++i) m = std::max(m, v[i].Magnitude());
        return m;
    }
};

TEST_F(TweenShake, FadesOutAndReturnsToItsOrigin) {
    auto offsets = Shake(true);
    EXPECT_GT(Peak(offsets, 0, 20), 0.5f);
    // The last third has to stay below 60 % of the first third's peak; single frames would not do,
    // as an offset also passes near zero between two points.
    EXPECT_LT(Peak(offsets, 40, 60), Peak(offsets, 0, 20) * 0.6f);
    for (const Vector3& o : offsets) {
        EXPECT_LE(o.Magnitude(), 1.0001f);
        EXPECT_FLOAT_EQ(o.z, 0);  // a plane shake leaves depth alone
    }
}

TEST_F(TweenShake, WithoutFadeKeepsItsStrengthToTheLastVibration) {
    auto offsets = Shake(false);
    // A window of 15 frames is used because the very last offset is zero, the shake having
    // returned to its origin.
    EXPECT_GT(Peak(offsets, 45, 60), 0.8f);
}

TEST_F(TweenShake, ChangesDirectionAboutVibratoTimesPerSecond) {
    // With no randomness each point reverses the previous direction.
    auto offsets = Shake(false, 0);
    int reversals = 0;
    // Two steps need three samples, hence the start at 2. A negative dot product means the step
    // turned by more than 90°; ten are expected in the second, give or take one.
    for (size_t i = 2; i < offsets.size(); ++i) {
        Vector3 a = offsets[i - 1] - offsets[i - 2], b = offsets[i] - offsets[i - 1];
        if (a.x * b.x + a.y * b.y < 0) ++reversals;
    }
    EXPECT_GE(reversals, 9);
    EXPECT_LE(reversals, 11);
}

TEST_F(TweenShake, SnappingGivesWholeOffsets) {
    Transform* t = Object()->transform();
    // The object rests at the origin, so its position is the offset. Strength 3 leaves room for
    // whole steps, and the peak check rules out a shake rounded away to nothing.
    Tweens::ShakePosition(t, 1, 3, 10, 90, true, false);
    float peak = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        peak = std::max(peak, std::fabs(t->localPosition.x));
        EXPECT_FLOAT_EQ(t->localPosition.x, std::round(t->localPosition.x));
        EXPECT_FLOAT_EQ(t->localPosition.y, std::round(t->localPosition.y));
    }
    EXPECT_GE(peak, 1);
}

TEST_F(TweenShake, SameSeedReplaysTheSamePattern) {
    // Seeding directly before each shake matters, since every draw in between would move the
    // sequence on.
    Random::Seed(42);
    auto first = Shake(true);
    Random::Seed(42);
    auto again = Shake(true);
    Random::Seed(43);
    auto other = Shake(true);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST_F(TweenShake, RotationShakeTurnsAboutZAndScaleShakeReturns) {
    Transform* t = Object()->transform();
    t->SetLocalEulerAngles({-90, 0, 0});
    t->localScale = {2, 2, 2};
    // Both shakes run on one transform at once, each on its own property.
    Tweens::ShakeRotation(t, 0.5f, 30);
    Tweens::ShakeScale(t, 0.5f, 0.5f);
    float maxTurn = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        maxTurn = std::max(maxTurn, Quaternion::Angle(t->localRotation, Quaternion::Euler(-90, 0, 0)));
        Vector3 up = t->localRotation * Vector3{0, 0, 1};  // the local z axis stays put
        Vector3 restUp = Quaternion::Euler(-90, 0, 0) * Vector3{0, 0, 1};
        // Turning about its own z axis leaves that axis in place. The −90° tilt makes this differ
        // from the parent's z, so a shake about the wrong one would swing it away.
        EXPECT_NEAR(Vector3::Distance(up, restUp), 0, 1e-3f);
    }
    EXPECT_GT(maxTurn, 5);
    EXPECT_LE(maxTurn, 30.01f);
    EXPECT_LT(Quaternion::Angle(t->localRotation, Quaternion::Euler(-90, 0, 0)), 1e-3f);
    EXPECT_EQ(t->localScale, (Vector3{2, 2, 2}));
}

}  // namespace
