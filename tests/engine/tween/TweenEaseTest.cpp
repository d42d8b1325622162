/*
 * Checks easing curves at known points and at both ends, then checks how an easing is read from
 * JSON. The curve points are table rows run by one parameterized test, while the tests over whole
 * curves walk the enum by its integer values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"
#include "RowName.h"

using Engine::Ease;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class TweenEaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(TweenEaseValues, MatchesTheCurve) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(Engine::EaseValue(c.ease, c.t), c.expected, 1e-5f) << Engine::EaseName(c.ease) << " at " << c.t;
}

// The sine and cosine of 45 degrees are both the square root of one half. The sine curves reach
// that angle at t 0.5, and InOutSine reaches it at 0.25, where its first half is already half
// done.
const float S45 = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(TweenEasePoints, TweenEaseValues,
                         ::testing::Values(EaseCase{Ease::Linear, 0.25f, 0.25f},
                                           EaseCase{Ease::InSine, 0.5f, 1 - S45},
                                           EaseCase{Ease::OutSine, 0.5f, S45},
                                           EaseCase{Ease::InOutSine, 0.25f, (1 - S45) / 2},
                                           EaseCase{Ease::InOutSine, 0.5f, 0.5f},
                                           EaseCase{Ease::InQuad, 0.5f, 0.25f},
                                           EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                                           EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
                                           EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
                                           EaseCase{Ease::InCubic, 0.5f, 0.125f},
                                           EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                                           EaseCase{Ease::InOutCubic, 0.25f, 0.0625f},
                                           EaseCase{Ease::InOutCubic, 0.75f, 0.9375f},
                                           // outside [0, 1] the curve holds its end values
                                           EaseCase{Ease::OutCubic, -1.0f, 0.0f},
                                           EaseCase{Ease::InQuad, 2.0f, 1.0f}),
                         [](const auto& row) {
                             // gtest accepts only letters, digits and underscores in a test name
                             // and needs each name to be unique, so a pair of ease and t may
                             // appear in one row only.
                             return RowName(Engine::EaseName(row.param.ease)) + "_at_" + RowName(row.param.t);
                         });

TEST(TweenEase, EveryCurveRunsFromZeroToOne) {
    // Relies on InOutCubic being the last enumerator and on values that run from 0 without gaps. A
    // curve added after it is covered only if this bound moves too, here and in the reading test
    // below.
    for (int i = 0; i <= static_cast<int>(Ease::InOutCubic); ++i) {
        auto ease = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(Engine::EaseValue(ease, 0), 0) << Engine::EaseName(ease);
        EXPECT_FLOAT_EQ(Engine::EaseValue(ease, 1), 1) << Engine::EaseName(ease);
    }
}

TEST(TweenEase, DefaultIsOutQuad) { EXPECT_EQ(Engine::DEFAULT_EASE, Ease::OutQuad); }

namespace {
// Reading a field takes a context, but an easing refers to no object or template, so every lookup
// can answer null.
struct NoContext : Engine::FieldContext {
    Engine::GameObject* ResolveObject(const std::string&) override { return nullptr; }
    const Engine::Template* ResolveTemplate(const std::string&) override { return nullptr; }
    bool Validating() const override { return false; }
};
}  // namespace

TEST(TweenEase, DesignersWriteEasingsByName) {
    NoContext ctx;
    for (int i = 0; i <= static_cast<int>(Ease::InOutCubic); ++i) {
        auto ease = static_cast<Ease>(i);
        // Reset in each round, so that a read that stored nothing is noticed for every easing
        // except Linear itself.
        Ease read = Ease::Linear;
        Engine::FieldCodec<Ease>::Read(nlohmann::json(Engine::EaseName(ease)), read, ctx);
        EXPECT_EQ(read, ease);
    }
    Ease read = Ease::Linear;
    // A whole number is taken as the enumerator's value, here 3 for InOutSine. An unknown name, a
    // number beyond the enum and a fraction throw.
    Engine::FieldCodec<Ease>::Read(nlohmann::json(3), read, ctx);
    EXPECT_EQ(read, Ease::InOutSine);
    EXPECT_THROW(Engine::FieldCodec<Ease>::Read(nlohmann::json("Bouncy"), read, ctx), Engine::FieldError);
    EXPECT_THROW(Engine::FieldCodec<Ease>::Read(nlohmann::json(99), read, ctx), Engine::FieldError);
    EXPECT_THROW(Engine::FieldCodec<Ease>::Read(nlohmann::json(0.5), read, ctx), Engine::FieldError);
    // The three failed reads left the earlier value in place.
    EXPECT_EQ(read, Ease::InOutSine);
}

}  // namespace
