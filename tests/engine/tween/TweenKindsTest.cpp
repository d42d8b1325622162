/*
 * Runs tweens of single properties frame by frame and compares the result with values worked out
 * by hand. A table pairs a factory call with an arrival check, and one parameterised test runs
 * every row; the other tests cover default easing, several tweens on one object, delays, rotation
 * modes, zero duration and refused arguments. The factories find the fixture's TweenSystem by
 * themselves, and the tweens advance only while Frames or Seconds steps the runtime.
 */
#include <cctype>
#include <functional>

#include "TweenFixture.h"

using namespace Engine;
using TweenTesting::TweenTest;

namespace {

// Compares axis by axis. A NaN component fails its comparison and so never counts as near.
bool Near(Vector3 a, Vector3 b, float eps = 1e-4f) {
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

// Each kind, started from a known pose, must sit at its target exactly at its duration and not
// a frame before.
struct KindCase {
    const char* name;
    // Runs after the object has been posed; the test then sets a linear ease on the returned
    // handle, so an ease chosen here would be overridden.
    std::function<TweenHandle(Transform*)> start;
    std::function<bool(Transform*)> arrived;
};

class TweenKinds : public TweenTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TweenKinds, ReachesItsTargetAtItsDuration) {
    const KindCase& c = GetParam();
    GameObject* parent = Object("parent");
    // The offset parent tells world space from local space: the child's local (1, 1, 1) is (11, 1,
    // 1) in the world, so a Move that wrote its target into localPosition would end 10 units off.
    parent->transform()->localPosition = {10, 0, 0};
    GameObject* o = Object();
    o->transform()->SetParent(parent->transform(), false);
    o->transform()->localPosition = {1, 1, 1};
    TweenHandle h = c.start(o->transform()).SetEase(Ease::Linear);  // a frame early is then plainly short
    // One frame short, MoveX has gone 59/60 of the way from 11 to 20 and stands at 19.85, far
    // outside the tolerance of 1e-4.
    Frames(59);
    EXPECT_FALSE(c.arrived(o->transform())) << c.name << " arrived early";
    EXPECT_TRUE(h.IsActive());
    Frames(1);
    EXPECT_TRUE(c.arrived(o->transform())) << c.name;
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(problems.empty());
}

// World targets take the parent's 10 in x into account, which is why MoveZ expects x to stay at
// 11. The rotation rows compare orientations by angle, so they show where a turn ends but not
// which way it went.
const KindCase KINDS[] = {

        KindCase{"Move", [](Transform* tr) { return Tweens::Move(tr, {3, 4, 5}, 1); },
                 [](Transform* tr) { return Near(tr->position(), {3, 4, 5}); }},
        KindCase{"MoveX keeps y and z", [](Transform* tr) { return Tweens::MoveX(tr, 20, 1); },
                 [](Transform* tr) { return Near(tr->position(), {20, 1, 1}); }},
        KindCase{"MoveZ", [](Transform* tr) { return Tweens::MoveZ(tr, -4.5f, 1); },
                 [](Transform* tr) { return Near(tr->position(), {11, 1, -4.5f}); }},
        KindCase{"LocalMove", [](Transform* tr) { return Tweens::LocalMove(tr, {0, 2, 0}, 1); },
                 [](Transform* tr) { return Near(tr->localPosition, {0, 2, 0}) && Near(tr->position(), {10, 2, 0}); }},
        KindCase{"LocalMoveZ", [](Transform* tr) { return Tweens::LocalMoveZ(tr, -0.9f, 1); },
                 [](Transform* tr) { return Near(tr->localPosition, {1, 1, -0.9f}); }},
        KindCase{"Scale", [](Transform* tr) { return Tweens::Scale(tr, 0.0f, 1); },
                 [](Transform* tr) { return Near(tr->localScale, {0, 0, 0}); }},
        KindCase{"ScaleY", [](Transform* tr) { return Tweens::ScaleY(tr, 1.0f / 3, 1); },
                 [](Transform* tr) { return Near(tr->localScale, {1, 1.0f / 3, 1}); }},
        KindCase{"Rotate", [](Transform* tr) { return Tweens::Rotate(tr, Vector3{0, 0, 90}, 1); },
                 [](Transform* tr) { return Quaternion::Angle(tr->rotation(), Quaternion::Euler(0, 0, 90)) < 0.05f; }},
        KindCase{"Rotate to a quaternion",
                 [](Transform* tr) { return Tweens::Rotate(tr, Quaternion::Euler(-90, 0, 0), 1); },
                 [](Transform* tr) { return Quaternion::Angle(tr->rotation(), Quaternion::Euler(-90, 0, 0)) < 0.05f; }},
        KindCase{"LocalRotate direct",
                 [](Transform* tr) { return Tweens::LocalRotate(tr, Vector3{0, 0, 200}, 1, RotateMode::EulerDirect); },
                 [](Transform* tr) { return Quaternion::Angle(tr->localRotation, Quaternion::Euler(0, 0, 200)) < 0.05f; }}};

// gtest accepts only letters, digits and underscores in these names, so "MoveX keeps y and z"
// becomes "MoveX_keeps_y_and_z". Two rows must not become equal through the replacement.
std::string KindName(const ::testing::TestParamInfo<KindCase>& param) {
    std::string n = param.param.name;
    // The cast to unsigned char is needed because isalnum is undefined for negative values other
    // than EOF.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(TweenAllKinds, TweenKinds, ::testing::ValuesIn(KINDS), KindName);

TEST_F(TweenTest, UsesOutQuadUnlessAnEaseIsSet) {
    Transform* a = Object("a")->transform();
    Transform* b = Object("b")->transform();
    Tweens::MoveX(a, 1, 1);
    Tweens::MoveX(b, 1, 1).SetEase(Ease::InCubic);
    Frames(30);
    // Half way through, OutQuad gives 1 − 0.5² = 0.75 and InCubic gives 0.5³ = 0.125.
    EXPECT_NEAR(a->position().x, 0.75f, 1e-4f);
    EXPECT_NEAR(b->position().x, 0.125f, 1e-4f);
}

TEST_F(TweenTest, SingleAxisTweensOnOneObjectCombine) {
    // The combo jump: x and y over 0.7 s while z rises and falls.
    Transform* t = Object()->transform();
    Tweens::MoveX(t, 3, 0.7f);
    Tweens::MoveY(t, -2, 0.7f);
    // The rise takes 21 frames and x and y take 42, so every check falls on a whole frame. The
    // fall takes its start height when it begins, after the rise has reached −4.5.
    Tweens::MoveZ(t, -4.5f, 0.35f).OnComplete([t] { Tweens::MoveZ(t, -0.1f, 0.35f); });
    Seconds(0.35f);
    EXPECT_NEAR(t->position().z, -4.5f, 1e-4f);
    Seconds(0.35f);
    EXPECT_NEAR(t->position().x, 3, 1e-4f);
    EXPECT_NEAR(t->position().y, -2, 1e-4f);
    Frames(1);  // the fall was started in a callback and starts one frame later
    EXPECT_NEAR(t->position().z, -0.1f, 1e-4f);
}

TEST_F(TweenTest, FloatReportsEveryFrameAndEndsOnTheTarget) {
    std::vector<float> values;
    TweenHandle h = Tweens::Float(0.25f, 1, 0.5f, [&](float v) { values.push_back(v); });
    Frames(40);
    // Half a second is 30 frames, so the setter runs once in each of them and not in the ten that
    // follow. ASSERT is used because back() on an empty vector is undefined.
    ASSERT_EQ(values.size(), 30u);
    EXPECT_FLOAT_EQ(values.back(), 1);
    for (size_t i = 1; i < values.size(); ++i) EXPECT_GT(values[i], values[i - 1]);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEnds) {
    Transform* t = Object()->transform();
    Tweens::MoveX(t, 10, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Seconds(0.25f);
    t->localPosition.x = 4;  // moved by something else while the tween waits
    Seconds(0.25f);
    // The delay is just over, so x still holds the 4 written from outside.
    EXPECT_FLOAT_EQ(t->position().x, 4);
    Seconds(0.25f);
    // Half way from 4 to 10 is 7; a start value taken at creation would give 5 here.
    EXPECT_NEAR(t->position().x, 7, 1e-4f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(t->position().x, 10);
}

// 350° → 10° about z: the shortest way turns +20° through 0°, the direct way −340° through 180°.
TEST_F(TweenTest, ShortestRotationAndDirectEulerRotationTakeDifferentWays) {
    Transform* shortest = Object("shortest")->transform();
    Transform* direct = Object("direct")->transform();
    shortest->SetEulerAngles({0, 0, 350});
    direct->SetEulerAngles({0, 0, 350});
    Tweens::Rotate(shortest, Vector3{0, 0, 10}, 1).SetEase(Ease::Linear);
    Tweens::Rotate(direct, Vector3{0, 0, 10}, 1, RotateMode::EulerDirect).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_LT(Quaternion::Angle(shortest->rotation(), Quaternion::Euler(0, 0, 0)), 0.05f);
    EXPECT_LT(Quaternion::Angle(direct->rotation(), Quaternion::Euler(0, 0, 180)), 0.05f);
    // At three quarters the shortest way stands at 350 + 0.75 · 20 = 365, which is 5°, and the
    // direct way at 350 − 0.75 · 340 = 95°.
    Frames(15);
    EXPECT_LT(Quaternion::Angle(shortest->rotation(), Quaternion::Euler(0, 0, 5)), 0.05f);
    EXPECT_LT(Quaternion::Angle(direct->rotation(), Quaternion::Euler(0, 0, 95)), 0.05f);
    Frames(15);
    EXPECT_LT(Quaternion::Angle(shortest->rotation(), Quaternion::Euler(0, 0, 10)), 0.05f);
    EXPECT_LT(Quaternion::Angle(direct->rotation(), Quaternion::Euler(0, 0, 10)), 0.05f);
}

TEST_F(TweenTest, ZeroDurationJumpsToTheTargetAtTheNextFrame) {
    Transform* t = Object()->transform();
    bool completed = false;
    Tweens::Scale(t, 2.0f, 0).OnComplete([&] { completed = true; });
    // Even without a duration the factory applies nothing itself, which leaves room to attach
    // OnComplete in the same chain.
    EXPECT_FLOAT_EQ(t->localScale.x, 1);
    Frames(1);
    EXPECT_FLOAT_EQ(t->localScale.x, 2);
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, BadArgumentsAreRefusedWithAWarning) {
    // A null target gives an inactive handle and one warning.
    EXPECT_FALSE(Tweens::Move(nullptr, {1, 1, 1}, 1).IsActive());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("target"), std::string::npos);

    Transform* t = Object()->transform();
    // Three bad values add three warnings to the first, hence 4. The tween itself survives: its
    // negative duration becomes 0, and it reaches its target in one frame, so neither the NaN
    // delay nor the loop count of 0 holds it back.
    TweenHandle h = Tweens::MoveX(t, 1, -2).SetLoops(0).SetDelay(std::nanf(""));
    EXPECT_EQ(problems.size(), 4u);
    EXPECT_FLOAT_EQ(h.Duration(), 0);
    Frames(1);
    EXPECT_FLOAT_EQ(t->position().x, 1);
}

}  // namespace
