// The overlap test of two circles is done by this program, not by Box2D; it must answer as the
// library does to the last bit, or a shot tried by the planner would play out differently from
// before. Compared with the library's own function over random pairs placed around the touching
// distance, where a rounding difference would show.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <box2d/box2d.h>

namespace {

using OverlapTest = bool (*)(const b2Shape*, int32, const b2Shape*, int32, const b2Transform&, const b2Transform&);

OverlapTest Library() {
    return reinterpret_cast<OverlapTest>(dlsym(RTLD_NEXT, "_Z13b2TestOverlapPK7b2ShapeiS1_iRK11b2TransformS4_"));
}

TEST(Box2DOverlap, TwoCirclesAnswerAsTheLibraryDoesAroundTheTouchingDistance) {
    const OverlapTest library = Library();
    ASSERT_NE(library, nullptr);
    ASSERT_NE(library, static_cast<OverlapTest>(&b2TestOverlap)) << "the program's definition must take the library's place";
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int touching = 0, apart = 0;
    for (int i = 0; i < 200000; ++i) {
        b2CircleShape a, b;
        a.m_radius = 0.2f + unit(rng);
        b.m_radius = 0.2f + unit(rng);
        a.m_p = {unit(rng) - 0.5f, unit(rng) - 0.5f};
        b.m_p = i % 2 ? b2Vec2{0, 0} : b2Vec2{unit(rng) - 0.5f, unit(rng) - 0.5f};
        const b2Transform xfA({20 * unit(rng) - 10, 20 * unit(rng)}, b2Rot(6.3f * unit(rng)));
        // B's centre at the touching distance from A's, give or take a few ulps or much more.
        const float angle = 6.3f * unit(rng);
        const float spread = i % 3 == 0 ? 1e-6f : i % 3 == 1 ? 1e-4f : 0.5f;
        const float distance = std::max(0.0f, a.m_radius + b.m_radius + spread * (2 * unit(rng) - 1));
        const b2Vec2 centreA = b2Mul(xfA, a.m_p);
        const b2Rot rotB(6.3f * unit(rng));
        const b2Vec2 centreB = centreA + distance * b2Vec2{std::cos(angle), std::sin(angle)};
        const b2Transform xfB(centreB - b2Mul(rotB, b.m_p), rotB);
        const bool expected = library(&a, 0, &b, 0, xfA, xfB);
        ASSERT_EQ(b2TestOverlap(&a, 0, &b, 0, xfA, xfB), expected) << "pair " << i;
        (expected ? touching : apart) += 1;
    }
    // Both answers were met often enough to mean something.
    EXPECT_GT(touching, 50000);
    EXPECT_GT(apart, 50000);
}

TEST(Box2DOverlap, CentresInOneSpotTouchAndOtherShapesAreTheLibrarys) {
    b2CircleShape a, b;
    a.m_radius = b.m_radius = 0.0f;
    const b2Transform at({1, 2}, b2Rot(0));
    EXPECT_TRUE(b2TestOverlap(&a, 0, &b, 0, at, at));
    EXPECT_EQ(b2TestOverlap(&a, 0, &b, 0, at, at), Library()(&a, 0, &b, 0, at, at));

    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b.m_radius = 0.3f;
    for (float x : {0.79f, 0.81f, 0.9f}) {
        const b2Transform there({1 + x, 2}, b2Rot(0));
        EXPECT_EQ(b2TestOverlap(&box, 0, &b, 0, at, there), Library()(&box, 0, &b, 0, at, there)) << x;
    }
}

}  // namespace
