#include "PuckFixture.h"

#include "game/hubs/Keys.h"

using namespace PuckTesting;
using Engine::Vector2;

class MagnetismTest : public PuckTest {};

TEST_F(MagnetismTest, TopPullActsOnlyAboveTheArea) {
    // A continuous force over one step of 0.02 s on a body of mass 1.
    Puck* above = MakePuck("Above", 2, {0, 22.5f}, {.shooting = false, .magnetism = true});
    Puck* at = MakePuck("At", 2, {10, 22.0f}, {.shooting = false, .magnetism = true});
    Steps(1);
    EXPECT_NEAR(Velocity(above).y, 0.2f * STEP, 1e-5f);
    EXPECT_NEAR(Velocity(at).y, 0, 1e-6f);
}

TEST_F(MagnetismTest, PointPullInLayoutsTenToTwelveStopsAtTwentyUnits) {
    Engine::Prefs::SetInt(Keys::Level, 11);
    Puck* inside = MakePuck("Inside", 2, {0, 20 - 19.9f}, {.shooting = false, .magnetism = true});
    Puck* edge = MakePuck("Edge", 2, {20, 20}, {.shooting = false, .magnetism = true});
    inside->puckMagnetism->ClearFieldUpMagnetism();  // locked in these layouts
    EXPECT_FLOAT_EQ(inside->puckMagnetism->topForce, 0.9f);
    Steps(1);
    EXPECT_NEAR(Velocity(inside).y, 19.9f * 0.9f * STEP, 1e-3f);
    EXPECT_NEAR(Velocity(edge).x, 0, 1e-6f);
}

TEST_F(MagnetismTest, FieldClearPullIsLowerAndStrongerThenSettlesAtEighteen) {
    Puck* p = MakePuck("P", 2, {0, 0}, {.shooting = false, .magnetism = true});
    Steps(1);
    PuckMagnetism* m = p->puckMagnetism;
    m->ClearFieldUpMagnetism();
    EXPECT_FLOAT_EQ(m->magnetArea, 10);
    EXPECT_FLOAT_EQ(m->topForce, 8);
    Seconds(5.9f);
    EXPECT_FLOAT_EQ(m->topForce, 8);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(m->magnetArea, 18);
    EXPECT_FLOAT_EQ(m->topForce, 0.8f);
}

TEST_F(MagnetismTest, EqualPucksPullEachOtherWhenTheirAreasMeet) {
    // Not launched, so they do not merge; the meeting impulse is a quarter of the offset.
    Puck* a = MakePuck("A", 8, {0, 0}, {.shooting = false, .magnetism = true});
    Puck* b = MakePuck("B", 8, {5, 0}, {.shooting = false, .magnetism = true});
    Puck* c = MakePuck("C", 4, {0, 5}, {.shooting = false, .magnetism = true});
    Steps(1);
    b->transform()->SetPosition({1.15f, 0, 0});
    c->transform()->SetPosition({0, -1.15f, 0});  // another value: no pull
    Steps(1);
    // Impulse offset/4 on mass 1, towards the other; the contact restarts every step.
    EXPECT_NEAR(Velocity(a).x, 1.15f / 4, 0.02f);
    EXPECT_NEAR(Velocity(b).x, -1.15f / 4, 0.02f);
    EXPECT_NEAR(Velocity(a).y, 0, 1e-5f);
    EXPECT_NEAR(Velocity(c).y, 0, 1e-5f);
}

TEST_F(MagnetismTest, ClosePullWhileOverlappingBelowHalfAUnit) {
    struct Case {
        float distance;
        float impulse;  // on A, towards B
    };
    const Case cases[] = {{0.4f, 0.4f / 10}, {0.5f, 0}};
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        const float y = 10.0f * row++;
        Puck* a = MakePuck("A", 8, {0, y}, {.shooting = false, .magnetism = true});
        Puck* b = MakePuck("B", 8, {5, y}, {.shooting = false, .magnetism = true});
        Steps(1);
        b->transform()->SetPosition({c.distance, y, 0});
        a->_rigidbody->bodyType = Engine::RigidbodyType2D::Kinematic;  // measure the impulse only
        b->_rigidbody->bodyType = Engine::RigidbodyType2D::Kinematic;
        // Drive the handler directly: a persisting contact with B's area.
        a->puckMagnetism->rigidbody->bodyType = Engine::RigidbodyType2D::Dynamic;
        a->_rigidbody->SetBodyType(Engine::RigidbodyType2D::Dynamic);
        a->_rigidbody->SetVelocity({0, 0});
        a->puckMagnetism->OnTriggerStay2D(*b->triggerCollider);
        EXPECT_NEAR(Velocity(a).x, c.impulse, 1e-5f);
    }
}
