// The moving parts of the field, one row per rule: what each does to itself or to a puck.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "../level/LevelFixture.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/field/Movable.h"
#include "game/field/ObstacleCollision.h"
#include "game/field/ObstacleSwitch.h"
#include "game/field/OnpointMagnetism.h"
#include "game/field/Rotatable.h"
#include "game/field/RotatableNoPhysics.h"
#include "game/field/RotateObstacle.h"
#include "game/field/ToScale.h"

using namespace LevelTesting;

namespace {

// Declared ahead because the two types need each other: a case's function takes the fixture, and
// the fixture takes the case as its parameter.
class MovingPartTest;

// One row of the table: a small scene that ends in one number, and the value that number must come
// near.
struct MovingPartCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from row to row.
    const char* name;
    // Builds the part, plays it and returns what the row measures.
    std::function<float(MovingPartTest&)> play;
    // In the unit of whatever the row returns: degrees, a drag, a position, a scale, or 1 and 0
    // for yes and no.
    float expected;
    float tolerance;
};

// The using lines make the helpers public, because the rows are lambdas outside the class and
// reach them through the reference they get.
class MovingPartTest : public LevelTest, public ::testing::WithParamInterface<MovingPartCase> {
public:
    using LevelTest::Add;
    using LevelTest::Circle;
    using LevelTest::Frames;
    using LevelTest::LaunchedPuck;
    using LevelTest::Object;
    using LevelTest::Run;

    // A turntable as the template makes it: a trigger of radius 1.4 turning 90 degrees a second.
    Engine::GameObject* Turntable() {
        Engine::GameObject* o = Object("Turntable", {0, 0});
        Circle(o, 1.4f, true);
        Add<RotatableNoPhysics>(o, [](RotatableNoPhysics& r) { r.rotateSpeed = 90; });
        o->AddComponent<RotateObstacle>();
        return o;
    }
    // The direction of a point seen from the origin, in degrees from -180 to 180,
    // counter-clockwise from the x axis. Rows place their point at angle 0, so the result is the
    // turn itself as long as it stays below half a circle.
    static float AngleOf(Engine::Vector2 p) { return std::atan2(p.y, p.x) * 180.0f / 3.14159265f; }
};

// Checks the number a row returns. A row may hold expectations of its own for the steps on the
// way, and these fail the same test.
TEST_P(MovingPartTest, FollowsItsRule) {
    const MovingPartCase& c = GetParam();
    EXPECT_NEAR(c.play(*this), c.expected, c.tolerance);
}

// The puck's own drag in the rows that watch the turntable change it or give it back.
const float PUCK_DRAG = 1.1f;

INSTANTIATE_TEST_SUITE_P(
    Parts, MovingPartTest,
    ::testing::Values(
        // A puck resting inside turns with the turntable: a quarter turn in a second.
        MovingPartCase{"RotateObstacleCarriesAPuckInsideItsArea",
                       [](MovingPartTest& f) {
                           f.Turntable();
                           // Lies on the x axis well inside the radius of 1.4, so 90 degrees a
                           // second for one second should bring it close to the y axis.
                           Puck* p = f.LaunchedPuck("P", {0.8f, 0}, 4);
                           f.Run(1.0f);
                           return MovingPartTest::AngleOf(p->transform()->position().XY());
                       },
                       90.0f, 8.0f},
        // A puck that leaves the area is no longer carried: it used to orbit the centre for
        // the rest of the level, three metres out.
        MovingPartCase{"RotateObstacleLetsGoAPuckThatLeftItsArea",
                       [](MovingPartTest& f) {
                           Engine::GameObject* table = f.Turntable();
                           // Starts inside the area and moves outward at 4 units a second, so it
                           // leaves without further help.
                           Puck* p = f.LaunchedPuck("P", {1.0f, 0}, 4, {4, 0});
                           // Set before the first frame, so that this is the drag the turntable
                           // finds on the puck. The row returns the drag at the end, which must be
                           // this value again and not HELD_DRAG.
                           p->_rigidbody->linearDrag = PUCK_DRAG;
                           f.Run(3.0f);
                           // Letting go has two sides: the puck must not hang under the table's
                           // transform, and the table must not keep it in its list.
                           EXPECT_EQ(p->transform()->parent(), nullptr);
                           EXPECT_EQ(table->GetComponent<RotateObstacle>()->HeldCount(), 0u);
                           // Where it stopped it stays: nothing turns it any more.
                           const float at = MovingPartTest::AngleOf(p->transform()->position().XY());
                           // A puck still carried would turn by 180 degrees in these two seconds;
                           // half a degree is all that is allowed.
                           f.Run(2.0f);
                           EXPECT_NEAR(MovingPartTest::AngleOf(p->transform()->position().XY()), at, 0.5f);
                           return p->_rigidbody->linearDrag;
                       },
                       PUCK_DRAG, 1e-6f},
        MovingPartCase{"RotateObstacleSlowsAPuckWhileItIsInside",
                       [](MovingPartTest& f) {
                           f.Turntable();
                           Puck* p = f.LaunchedPuck("P", {0.5f, 0}, 4);
                           p->_rigidbody->linearDrag = PUCK_DRAG;
                           // A few steps for the trigger contact to be noticed; the puck has no
                           // speed and stays inside.
                           f.Frames(3);
                           return p->_rigidbody->linearDrag;
                       },
                       RotateObstacle::HELD_DRAG, 1e-6f},
        // Each step adds 40 degrees per second to the spin (no angular drag here).
        MovingPartCase{"RotatableSpinsUpByItsSpeedEachStep",
                       [](MovingPartTest& f) {
                           Engine::GameObject* o = f.Object("Spinner", {0, 0});
                           auto* body = o->AddComponent<Engine::Rigidbody2D>();
                           body->bodyType = Engine::RigidbodyType2D::Kinematic;
                           // Any angular drag would eat part of the gain, and the sum below would
                           // no longer be exact.
                           body->angularDrag = 0;
                           f.Circle(o, 1.0f);
                           body->bodyType = Engine::RigidbodyType2D::Dynamic;
                           o->AddComponent<Rotatable>();
                           f.Frames(5);
                           // Taken after five frames, so the start-up does not count: the ten
                           // frames that follow add 10 * 40 = 400.
                           const float before = body->angularVelocity();
                           f.Frames(10);
                           return body->angularVelocity() - before;
                       },
                       400.0f, 1.0f},
        MovingPartCase{"RotatableNoPhysicsTurnsByItsSpeedPerSecond",
                       [](MovingPartTest& f) {
                           Engine::GameObject* o = f.Object("Wheel", {0, 0});
                           // A child one unit out on the x axis. Its world position moves only
                           // because the wheel turns, so its angle shows the wheel's own.
                           Engine::GameObject* rim = f.Object("Rim", {1, 0}, o->transform());
                           // The speed is left at its default, and the 40 degrees expected after
                           // one second check that default too.
                           o->AddComponent<RotatableNoPhysics>();
                           f.Run(1.0f);
                           return MovingPartTest::AngleOf(rim->transform()->position().XY());
                       },
                       40.0f, 1.0f},
        // Out to its target in distance / speed seconds, and back in as long.
        MovingPartCase{"MovableGoesToItsTargetAndBack",
                       [](MovingPartTest& f) {
                           // Four units at speed 2 take two seconds, so the slider is at its
                           // target after the first run and home again after the second. The
                           // tolerance of 0.05 is a little more than one frame of travel, 2 *
                           // 0.02.
                           Engine::GameObject* end = f.Object("End", {4, 0});
                           Engine::GameObject* o = f.Object("Slider", {0, 0});
                           f.Add<Movable>(o, [&](Movable& m) {
                               m.target = end;
                               m.speed = 2;
                           });
                           f.Run(2.0f);
                           EXPECT_NEAR(o->transform()->position().x, 4.0f, 0.05f);
                           f.Run(2.0f);
                           return o->transform()->position().x;
                       },
                       0.0f, 0.05f},
        MovingPartCase{"ToScaleShrinksThenRemovesItsObject",
                       [](MovingPartTest& f) {
                           Engine::GameObject* o = f.Object("Block", {0, 0});
                           f.Add<ToScale>(o, [](ToScale& s) { s.timeDestroy = 1.0f; });
                           // The Ref turns empty once the object is freed. The plain pointer would
                           // dangle by then and must not be used after the second run.
                           const Engine::Ref<Engine::GameObject> block = o;
                           // Halfway through the second the block must be visibly smaller but not
                           // yet gone, which rules out a jump at either end.
                           f.Run(0.5f);
                           const float half = o->transform()->localScale.x;
                           EXPECT_TRUE(half > 0.05f && half < 0.95f) << half;
                           // Brings the time to 1.05 s, just past timeDestroy.
                           f.Run(0.55f);
                           return block ? 1.0f : 0.0f;
                       },
                       0.0f, 0.0f},
        // Two toggles: the first call shows, the next hides; the areas have their own.
        MovingPartCase{"ObstacleSwitchShowsThenHidesEachOfItsObjects",
                       [](MovingPartTest& f) {
                           Engine::GameObject* bar = f.Object("Bar");
                           Engine::GameObject* zone = f.Object("Zone");
                           // Both start hidden, so the first call on either toggle has something
                           // to show.
                           bar->SetActive(false);
                           zone->SetActive(false);
                           auto* gate = f.Add<ObstacleSwitch>(f.Object("Gate"), [&](ObstacleSwitch& s) {
                               s.obstacle = bar;
                               s.areas = zone;
                           });
                           gate->ObstaclesSwitch();
                           EXPECT_TRUE(bar->activeSelf());
                           // Called between the two obstacle calls on purpose: with one shared
                           // toggle this would be the second call, the zone would stay hidden and
                           // the row would return 0.
                           gate->AreasSwitch();
                           gate->ObstaclesSwitch();
                           EXPECT_FALSE(bar->activeSelf());
                           return zone->activeSelf() ? 1.0f : 0.0f;
                       },
                       1.0f, 0.0f},
        // Pushed 1 m off its home, it slides back: a share of force × frame time each frame.
        MovingPartCase{"OnpointMagnetismSlidesBackHome",
                       [](MovingPartTest& f) {
                           Engine::GameObject* o = f.Object("Float", {0, 0});
                           auto* body = o->AddComponent<Engine::Rigidbody2D>();
                           body->bodyType = Engine::RigidbodyType2D::Kinematic;
                           o->AddComponent<OnpointMagnetism>();
                           // Lets the part start while it still stands at its home; the move that
                           // follows is the push.
                           f.Frames(1);
                           o->transform()->SetPosition({1, 0, 0});
                           f.Run(1.0f);
                           // A frame takes 4 percent of the distance left, and a second has 50
                           // frames: 0.96^50 is about 0.13.
                           return o->transform()->position().x;  // (1 - 0.04)^50
                       },
                       0.13f, 0.03f},
        // A hit pumps the obstacle to 1.2 times its scale within 0.1 s and back by 0.2 s.
        MovingPartCase{"ObstacleCollisionPumpsOnAHit",
                       [](MovingPartTest& f) {
                           Engine::GameObject* o = f.Object("Post", {0, 0});
                           f.Circle(o, 0.5f);
                           o->AddComponent<ObstacleCollision>();
                           // The post's edge is 1.5 units away, so at 10 units a second the hit
                           // comes within 0.15 s. The 30 frames below last 0.6 s and cover both
                           // the hit and the whole pump.
                           f.LaunchedPuck("P", {2, 0}, 2, {-10, 0});
                           float largest = 1;
                           for (int i = 0; i < 30; ++i) {
                               f.Frames(1);
                               // Keeps the peak, because the scale is back at 1 when the loop
                               // ends.
                               largest = std::max(largest, o->transform()->localScale.x);
                           }
                           EXPECT_NEAR(o->transform()->localScale.x, 1.0f, 1e-4f);
                           return largest;
                       },
                       1.2f, 0.01f}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
