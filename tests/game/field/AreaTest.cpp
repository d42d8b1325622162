#include <gtest/gtest.h>

#include "../level/LevelFixture.h"
#include "engine/core/ComponentRegistry.h"
#include "game/field/ForceArea.h"
#include "game/field/Kickable.h"
#include "game/field/PunctArea.h"
#include "game/field/SphereUpMagnetism.h"
#include "game/pucks/PuckMagnetism.h"

using namespace LevelTesting;

namespace {

class AreaTest : public LevelTest {
protected:
    // A trigger circle of radius 1 at the origin carrying the element T.
    template <class T, class Setup>
    T* Area(Setup setup) {
        Engine::GameObject* o = Object("Area", {0, 0});
        Circle(o, 1.0f, true);
        return Add<T>(o, setup);
    }
    // Frames until the puck's velocity changes (or `maxFrames`); the velocity before and after.
    std::pair<Engine::Vector2, Engine::Vector2> UntilVelocityChanges(Puck* p, int maxFrames = 100) {
        const Engine::Vector2 before = p->_rigidbody->velocity();
        for (int i = 0; i < maxFrames; ++i) {
            Frames(1);
            const Engine::Vector2 now = p->_rigidbody->velocity();
            if (Engine::Vector2::Distance(now, before) > 1e-4f) return {before, now};
        }
        return {before, before};
    }
};

// One force of velocity × factor, acting for one physics step on a unit mass.
struct VelocityAreaCase {
    const char* name;
    bool slow;
    float factor;  // the force is velocity × this
};

class VelocityAreaTest : public AreaTest, public ::testing::WithParamInterface<VelocityAreaCase> {};

TEST_P(VelocityAreaTest, PuckEnteringGetsVelocityTimesFactorOnceAndTheAreaClosesForASecond) {
    const VelocityAreaCase c = GetParam();
    Engine::Collider2D* trigger = nullptr;
    if (c.slow) {
        // The braking area as data names it, with its default factor of 2.5.
        Engine::GameObject* o = Object("Area", {0, 0});
        trigger = Circle(o, 1.0f, true);
        o->SetActive(false);
        ASSERT_NE(Engine::ComponentRegistry::ProcessWide().Add(*o, "SlowArea"), nullptr);
        o->SetActive(true);
    } else {
        trigger = Area<ForceArea>([&](ForceArea& a) { a.forceModifier = c.factor; })->GetComponent<Engine::CircleCollider2D>();
    }
    Puck* first = LaunchedPuck("First", {-1.2f, -1.6f}, 2, {3, 4});  // 2 m out along its path
    auto [before, after] = UntilVelocityChanges(first);
    const Engine::Vector2 expected = before + before * (c.factor * FRAME);
    EXPECT_NEAR(after.x, expected.x, 1e-3f);
    EXPECT_NEAR(after.y, expected.y, 1e-3f);
    EXPECT_FALSE(trigger->enabled()) << "closed after a puck";

    // Inside and later: no second push.
    Frames(5);
    EXPECT_NEAR(first->_rigidbody->velocity().x, after.x, 1e-4f);

    // A second puck that comes within the second passes unchanged; the area reopens after 1 s.
    Puck* second = LaunchedPuck("Second", {-3, 0}, 2, {6, 0});
    Run(0.5f);
    EXPECT_NEAR(second->_rigidbody->velocity().x, 6.0f, 1e-4f);
    Run(0.6f);
    EXPECT_TRUE(trigger->enabled());
}

INSTANTIATE_TEST_SUITE_P(Areas, VelocityAreaTest,
                         ::testing::Values(VelocityAreaCase{"Slow", true, -2.5f},
                                           VelocityAreaCase{"Force", false, 1.5f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AreaTest, BumperKicksAlongContactPointMinusItsCentreTimesTwo) {
    struct Case {
        bool kickable;
        float bounceX;  // x velocity after hitting from the right; restitution 0
    };
    for (const Case c : {Case{true, 1.0f}, Case{false, 0.0f}}) {
        Engine::GameObject* bumper = Object(c.kickable ? "Bumper" : "Plain", {0, 0});
        Circle(bumper, 0.5f);
        if (c.kickable) bumper->AddComponent<Kickable>();
        Puck* p = LaunchedPuck("P", {2, 0}, 2, {-1, 0});
        // Contact at (0.5, 0): the kick is (0.5, 0) × 2.
        Run(1.5f);
        EXPECT_NEAR(p->_rigidbody->velocity().x, c.bounceX, 0.05f) << (c.kickable ? "kickable" : "plain");
        Engine::Destroy(bumper);
        Engine::Destroy(p->gameObject());
        Frames(1);
    }
}

TEST_F(AreaTest, PointAreaCapturesOnlyItsValueThenFollowsTheHeldPuck) {
    PunctArea* area = Area<PunctArea>([](PunctArea& a) { a.valueOfPuck = 8; });
    Puck* four = LaunchedPuck("Four", {0.2f, 0}, 4);
    Frames(3);
    EXPECT_FLOAT_EQ(four->_rigidbody->linearDrag, 0.0f);
    Engine::Destroy(four->gameObject());
    Frames(1);

    Puck* eight = LaunchedPuck("Eight", {0.2f, 0}, 8);
    Frames(3);
    EXPECT_FLOAT_EQ(eight->_rigidbody->linearDrag, PunctArea::HOLD_DRAG);
    // The magnet joins once the contact persists: its own contact restarts would otherwise
    // turn every step of this one-collider puck into a new beginning.
    auto* magnet = eight->gameObject()->AddComponent<PuckMagnetism>();
    Frames(2);
    EXPECT_TRUE(magnet->IsMagnetToObject());
    EXPECT_FLOAT_EQ(magnet->TopForce(), PunctArea::PULL_FACTOR);
    EXPECT_FLOAT_EQ(magnet->PositionOfMagnetForce().x, 0.0f);

    // The held puck doubled: when the area lets go 0.1 s later it takes on the new value.
    eight->SetPuckValue(16);
    Run(PunctArea::RELEASE_DELAY + 0.05f);
    EXPECT_EQ(area->valueOfPuck, 16);
}

TEST_F(AreaTest, SphereUpPullStartsStrictlyAboveItsHeight) {
    struct Case {
        float y;
        bool pulled;
    };
    for (const Case c : {Case{20.0f, false}, Case{20.1f, true}}) {
        Engine::GameObject* o = Object("Sphere", {0, c.y});
        auto* rb = o->AddComponent<Engine::Rigidbody2D>();
        rb->linearDrag = 0;
        Circle(o, 0.5f);
        Add<SphereUpMagnetism>(o, [&](SphereUpMagnetism& m) { m.rigidbody = rb; });
        Frames(1);
        EXPECT_EQ(rb->velocity().y > 0, c.pulled) << "y " << c.y;
        Engine::Destroy(o);
        Frames(1);
    }
}

}  // namespace
