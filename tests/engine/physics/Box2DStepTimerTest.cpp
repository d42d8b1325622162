// Box2D's own profile timers are replaced in this program: a step of a busy world must read
// zero time in every phase. With the library's timers the step alone reads well above zero.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

namespace {

TEST(Box2DStepTimer, ABusyStepReadsNoTime) {
    b2World world({0, 0});
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    for (int i = 0; i < 200; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = {static_cast<float>(i % 20) * 0.9f, static_cast<float>(i / 20) * 0.9f};
        def.linearVelocity = {1, static_cast<float>(i % 3)};
        world.CreateBody(&def)->CreateFixture(&circle, 1.0f);
    }
    for (int i = 0; i < 5; ++i) world.Step(0.02f, 8, 3);
    const b2Profile& p = world.GetProfile();
    EXPECT_EQ(p.step, 0.0f);
    EXPECT_EQ(p.collide, 0.0f);
    EXPECT_EQ(p.solve, 0.0f);
    EXPECT_EQ(p.solveTOI, 0.0f);
}

}  // namespace
