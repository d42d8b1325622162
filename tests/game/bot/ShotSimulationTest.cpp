#include <gtest/gtest.h>

#include <algorithm>

#include "game/bot/ShotPlanner.h"
#include "game/bot/ShotSimulation.h"

namespace {

// Two triggers overlap from a centre distance of 1.2 and two solid circles from 1.0, so pucks
// sense each other before they collide.
constexpr float PUCK_RADIUS = 0.5f, TRIGGER_RADIUS = 0.6f, DRAG = 1.2f;

// A dynamic disc with a solid circle and a larger trigger circle, like the game's pucks.
int AddPuck(FieldSnapshot& field, b2Vec2 at, int value, bool control = false) {
    BodyState body;
    body.type = b2_dynamicBody;
    body.position = at;
    body.linearDamping = DRAG;
    body.angularDamping = 1;
    // Mass 1 makes an impulse equal to the launch velocity. The last number is the inertia of a
    // uniform disc, half of mass times radius squared, here 0.125.
    body.mass = {1.0f, {0, 0}, 0.5f * PUCK_RADIUS * PUCK_RADIUS};
    for (float radius : {PUCK_RADIUS, TRIGGER_RADIUS}) {
        FixtureState f;
        b2CircleShape circle;
        circle.m_radius = radius;
        f.shape = circle;
        // The exact comparison of floats holds because `radius` is a copy of the same constant.
        f.sensor = radius == TRIGGER_RADIUS;
        body.fixtures.push_back(f);
    }
    PuckState puck;
    // Both links are taken before either list grows, so each size is the index the new entry will
    // get.
    puck.body = static_cast<int>(field.bodies.size());
    puck.value = value;
    puck.canMerge = true;
    body.puck = static_cast<int>(field.pucks.size());
    if (control) field.controlPuck = body.puck;
    field.bodies.push_back(body);
    field.pucks.push_back(puck);
    // The index is into field.pucks, not field.bodies; the two differ once a body without a puck
    // is added.
    return body.puck;
}

// The impulse that glides the unit-mass puck `flight` metres straight up.
b2Vec2 Up(float flight) { return {0, flight * DRAG}; }

TEST(ShotSimulationTest, ShotThatReachesAnEqualPuckMergesAndOneThatFallsShortDoesNot) {
    FieldSnapshot field;
    field.targetValue = 8;
    AddPuck(field, {0, 2.5f}, 2, true);
    AddPuck(field, {0, 8.0f}, 2);
    const ShotSimulation sim(field);

    // Under drag a launch speed v glides v / DRAG in the end, so Up(6) is a speed of 7.2. The
    // triggers meet after 4.3 m, well within that glide.
    const ShotOutcome hit = sim.Run(Up(6.0f), 2.0f, 0);
    ASSERT_EQ(hit.merges.size(), 1u);
    EXPECT_EQ(hit.merges[0], 4);
    EXPECT_EQ(hit.restValue, 4);
    EXPECT_FALSE(hit.reachedTarget);

    // Runs on the same simulation as the first shot, so it also shows that the earlier merge left
    // no trace. In 2 s the puck covers about 91% of its 2 m glide and rests near 4.3, which the
    // tolerance of 0.3 allows for.
    const ShotOutcome shortShot = sim.Run(Up(2.0f), 2.0f, 0);
    EXPECT_TRUE(shortShot.merges.empty());
    EXPECT_NEAR(shortShot.restPosition.y, 2.5f + 2.0f, 0.3f);  // the glide the impulse was sized for
    EXPECT_NEAR(shortShot.nearestEqualDistance, 8.0f - 4.5f, 0.3f);
}

TEST(ShotSimulationTest, ChainFollowsTheLaunchedPuckAndStopsAtUnequalValues) {
    struct Case {
        int second;  // value of the puck beyond the first
        size_t merges;
        bool target;
    };
    // The first merge makes a 4. A 4 beyond it gives a second merge to 8, the target, while an 8
    // beyond it ends the chain after one. The two resting pucks are 1.3 apart, just out of each
    // other's trigger reach.
    for (const Case c : {Case{4, 2, true}, Case{8, 1, false}}) {
        FieldSnapshot field;
        field.targetValue = 8;
        AddPuck(field, {0, 2.5f}, 2, true);
        AddPuck(field, {0, 6.0f}, 2);
        AddPuck(field, {0, 7.3f}, c.second);
        const ShotOutcome out = ShotSimulation(field).Run(Up(8.0f), 2.5f, 0);
        EXPECT_EQ(out.merges.size(), c.merges) << "second puck " << c.second;
        EXPECT_EQ(out.reachedTarget, c.target) << "second puck " << c.second;
    }
}

// The launched 2 starts inside another 2's trigger, which merges at once, and creeps towards a 4
// by less than Box2D's box margin, so their pair is made once, while the values differ. The 4
// must merge once the lock is over, whether it touches only later or already at the first merge.
TEST(ShotSimulationTest, NeighbourOfAnotherValueMergesOnceAChainMakesItEqual) {
    struct Case {
        float fourAt;  // the triggers touch below 1.2
        float creep;   // metres the launched puck glides towards the 4 (away: below 0), awake past the lock
    };
    for (const Case c : {Case{1.22f, 0.08f}, Case{1.15f, -0.04f}}) {
        FieldSnapshot field;
        AddPuck(field, {0, 2.5f}, 2, true);
        AddPuck(field, {-1.05f, 2.5f}, 2);
        AddPuck(field, {c.fourAt, 2.5f}, 4);
        const ShotOutcome out = ShotSimulation(field).Run({c.creep * DRAG, 0}, 1.5f, 0);
        EXPECT_EQ(out.merges, (std::vector<int>{4, 8})) << "the 4 at " << c.fourAt;
    }
}

TEST(ShotSimulationTest, HoleOnThePathTakesTheLaunchedPuckBeforeItsPartner) {
    FieldSnapshot field;
    AddPuck(field, {0, 2.5f}, 2, true);
    AddPuck(field, {0, 8.0f}, 2);
    BodyState hole;  // a static trigger circle
    FixtureState f;
    b2CircleShape circle;
    circle.m_radius = 0.7f;
    f.shape = circle;
    f.sensor = true;
    f.destroysPucks = true;
    hole.position = {0, 5.0f};
    hole.fixtures.push_back(f);
    field.bodies.push_back(hole);

    // The same pair and impulse merge when no hole is there. The hole's rim starts at 4.3, so the
    // puck meets it long before 6.8, where its trigger would touch its partner's.
    const ShotOutcome out = ShotSimulation(field).Run(Up(6.0f), 2.0f, 0);
    EXPECT_TRUE(out.launchedLost);
    EXPECT_TRUE(out.merges.empty());
    // Losing the launched puck must score below an outcome in which nothing happened.
    EXPECT_LT(ShotPlanner::Score(out, field), ShotPlanner::Score(ShotOutcome{}, field));
}

// Pucks at rest sleep in the shot's world: one that is struck must wake and pass the push on.
TEST(ShotSimulationTest, AStruckPuckAtRestWakesAndPushesTheNextIntoAMerge) {
    FieldSnapshot field;
    field.targetValue = 8;
    AddPuck(field, {0, 2.5f}, 2, true);
    AddPuck(field, {0, 6.0f}, 4);
    AddPuck(field, {0, 8.0f}, 4);
    // The launched 2 cannot merge with the 4 it strikes, so the single merge to 8 has to come from
    // the struck puck crossing the 0.8 gap between the two triggers.
    const ShotOutcome out = ShotSimulation(field).Run(Up(12.0f), 2.5f, 0);
    ASSERT_EQ(out.merges.size(), 1u);
    EXPECT_EQ(out.merges[0], 8);
    EXPECT_TRUE(out.reachedTarget);

    const ShotOutcome none = ShotSimulation(field).Run(Up(1.0f), 2.5f, 0);
    EXPECT_TRUE(none.merges.empty()) << "left alone, the two pucks at rest stay apart";
}

TEST(ShotSimulationTest, PucksThatHaveNotBeenLaunchedNeverMerge) {
    FieldSnapshot field;
    AddPuck(field, {0, 2.5f}, 2, true);
    const int waiting = AddPuck(field, {0, 6.0f}, 2);
    // The flag is the one thing that keeps this pair of equal pucks apart: the impulse is ample
    // for the 3.5 between their centres.
    field.pucks[waiting].canMerge = false;
    EXPECT_TRUE(ShotSimulation(field).Run(Up(6.0f), 2.0f, 0).merges.empty());
}

// The launched puck (woken by its release) under each kind of pull, near and out of reach.
TEST(ShotSimulationTest, AwakePuckFollowsItsPullOnlyWithinReach) {
    struct Case {
        const char* name;
        bool toPoint;
        float range, aboveY;
        b2Vec2 moved;  // sign of the expected move on each axis
    };
    for (const Case c : {Case{"towards a point in range", true, 5.0f, 0, {1, 0}}, Case{"towards a point out of range", true, 1.0f, 0, {0, 0}},
                         Case{"up, above the line", false, 0, 0.0f, {0, 1}}, Case{"up, below the line", false, 0, 5.0f, {0, 0}}}) {
        FieldSnapshot field;
        const int puck = AddPuck(field, {0, 2.5f}, 2, true);
        PuckState& p = field.pucks[static_cast<size_t>(puck)];
        p.pullToPoint = c.toPoint;
        p.pullPoint = {3.0f, 2.5f};
        p.pointPullRange = c.range;
        p.pullAboveY = c.aboveY;
        p.pullForce = c.toPoint ? 1.0f : 3.0f;
        const b2Vec2 moved = ShotSimulation(field).Run({0, 0}, 1.0f, 0).restPosition - b2Vec2{0, 2.5f};
        for (const auto& [got, sign] : {std::pair{moved.x, c.moved.x}, std::pair{moved.y, c.moved.y}}) {
            if (sign == 0) EXPECT_NEAR(got, 0.0f, 1e-4f) << c.name;
            else EXPECT_GT(got * sign, 0.3f) << c.name;
        }
    }
}

TEST(ShotSimulationTest, ControlPuckStaysPutUntilTheRelease) {
    FieldSnapshot field;
    AddPuck(field, {0, 2.5f}, 2, true);
    // Launched after 40 of 50 steps: only 0.2 s of a 1.2 m/s glide.
    const ShotOutcome out = ShotSimulation(field).Run({0, 1.2f}, 0.2f, 40);
    // In 0.2 s the puck glides about 0.21. Had it been let go at the first step, a full second
    // would have carried it about 0.7, far outside the tolerance.
    EXPECT_NEAR(out.restPosition.y, 2.5f + 0.2f, 0.05f);
}

TEST(ShotSimulationTest, SensorReportsOnlyHitsCloserThanItsCheckDistance) {
    struct Case {
        float puckAbove;  // centre of the puck above the sensor; the trigger's rim is 0.6 lower
        bool horizontal;
        int hits;
    };
    // At 1.0 the rim is 0.4 away and counts. At 2.2 it is 1.6 away, inside the ray's length of 2
    // but past the check distance of 1. At -0.3 the sensor sits inside the puck, which counts as a
    // hit. The horizontal ray passes 1.9 below the centre and misses.
    for (const Case c : {Case{1.0f, false, 1}, Case{2.2f, false, 0}, Case{-0.3f, false, 1}, Case{1.9f, true, 0}}) {
        FieldSnapshot field;
        AddPuck(field, {0, 2.5f}, 2, true);
        AddPuck(field, {c.horizontal ? 1.5f : 0.0f, 7.0f + c.puckAbove}, 16);
        SensorState sensor;
        sensor.origin = {0, 7.0f};
        sensor.horizontal = c.horizontal;
        sensor.direction = c.horizontal ? b2Vec2{1, 0} : b2Vec2{0, 1};
        sensor.length = 2.0f;
        sensor.checkDistance = 1.0f;
        field.sensors.push_back(sensor);
        // A shot too weak to leave the launch area leaves the field as it is.
        const ShotOutcome out = ShotSimulation(field).Run({0, 0}, 0.1f, 0);
        EXPECT_EQ(out.finalSensorsHit, c.hits) << "puck " << c.puckAbove << " above, horizontal " << c.horizontal;
    }
}

// A static box, as the field's walls are.
void AddWall(FieldSnapshot& field, b2Vec2 centre, float halfWidth, float halfHeight) {
    BodyState wall;
    wall.position = centre;
    FixtureState f;
    b2PolygonShape box;
    box.SetAsBox(halfWidth, halfHeight);
    f.shape = box;
    wall.fixtures.push_back(f);
    field.bodies.push_back(wall);
}

SensorState SensorAt(b2Vec2 origin, bool horizontal) {
    SensorState sensor;
    sensor.origin = origin;
    sensor.horizontal = horizontal;
    sensor.direction = horizontal ? b2Vec2{1, 0} : b2Vec2{0, 1};
    sensor.length = 2.0f;
    sensor.checkDistance = 1.0f;
    return sensor;
}

// Walls are answered once per field; what moves must still be seen in front of or past them.
TEST(ShotSimulationTest, SensorSeesTheNearestOfWallsAndPucks) {
    constexpr float NONE = -100;
    struct Case {
        float wallAbove;  // bottom of a wall 0.4 thick above the sensor; NONE: no wall
        float puckAbove;  // centre of a puck above it (trigger rim 0.6 lower); NONE: no puck
        int hits;
    };
    for (const Case c : {Case{0.5f, NONE, 1}, Case{1.5f, NONE, 0}, Case{1.5f, 1.0f, 1}, Case{0.5f, 1.8f, 1}, Case{-0.2f, NONE, 1},
                         Case{NONE, 1.0f, 1}, Case{1.5f, 2.0f, 0}}) {
        FieldSnapshot field;
        AddPuck(field, {0, 2.5f}, 2, true);
        if (c.puckAbove != NONE) AddPuck(field, {0, 7.0f + c.puckAbove}, 16);
        if (c.wallAbove != NONE) AddWall(field, {0, 7.0f + c.wallAbove + 0.2f}, 3.0f, 0.2f);
        field.sensors.push_back(SensorAt({0, 7.0f}, false));
        const ShotOutcome out = ShotSimulation(field).Run({0, 0}, 0.1f, 0);
        EXPECT_EQ(out.finalSensorsHit, c.hits) << "wall " << c.wallAbove << " above, puck " << c.puckAbove << " above";
    }
}

// The launched puck leaves the sensor it starts on, crosses another on its way and comes to rest
// beyond both: neither reports at the end, and only one at a time.
TEST(ShotSimulationTest, SensorCountsAPuckPassingThroughItsRayAtThePeakOnly) {
    FieldSnapshot field;
    AddPuck(field, {0, 2.5f}, 2, true);
    AddWall(field, {4.0f, 5.0f}, 0.5f, 0.5f);  // beyond the rays' ends: never seen
    field.sensors.push_back(SensorAt({-1.0f, 5.0f}, true));
    field.sensors.push_back(SensorAt({0, 2.0f}, false));  // inside the puck's trigger at first
    const ShotOutcome out = ShotSimulation(field).Run(Up(6.0f), 2.0f, 0);
    EXPECT_EQ(out.peakSensorsHit, 1);
    EXPECT_EQ(out.finalSensorsHit, 0);
    EXPECT_GT(out.restPosition.y, 5.0f + 0.6f);
}

TEST(ShotPlannerTest, ScoreRanksTargetOverMergeOverNothingAndAFullFailLineLowest) {
    FieldSnapshot field;
    // Three sensors make a peak of three hits a full fail line.
    field.sensors.resize(3);
    ShotOutcome nothing;
    nothing.restPosition = {0, 10};
    ShotOutcome merge = nothing;
    merge.merges = {4};
    ShotOutcome bigMerge = nothing;
    bigMerge.merges = {32};
    // Built on the small merge, so that reaching the target has to beat even the merge to 32.
    ShotOutcome target = merge;
    target.reachedTarget = true;
    ShotOutcome fullLine = bigMerge;  // a merge does not pay for a lost level
    fullLine.peakSensorsHit = 3;
    ShotOutcome nearPartner = nothing;
    nearPartner.nearestEqualDistance = 1;
    ShotOutcome farPartner = nothing;
    farPartner.nearestEqualDistance = 9;

    // The comparisons form one chain, each outcome against the next lower one, so together they
    // fix the whole order with the full line at the bottom.
    EXPECT_GT(ShotPlanner::Score(target, field), ShotPlanner::Score(bigMerge, field));
    EXPECT_GT(ShotPlanner::Score(bigMerge, field), ShotPlanner::Score(merge, field));
    EXPECT_GT(ShotPlanner::Score(merge, field), ShotPlanner::Score(nearPartner, field));
    EXPECT_GT(ShotPlanner::Score(nearPartner, field), ShotPlanner::Score(farPartner, field));
    EXPECT_LT(ShotPlanner::Score(fullLine, field), ShotPlanner::Score(farPartner, field));
}

}  // namespace

TEST(ShotPlannerTest, DefaultTriesTheFullGridFlightsOuter) {
    const ShotPlanner planner;
    const auto& grid = planner.candidates();
    ASSERT_EQ(grid.size(), 52u);
    // Four flights of thirteen angles each, with the angle changing fastest: index 14 is flight 8
    // at 50 degrees. The grid ends at flight 16 and 138 degrees.
    for (size_t i = 0; i < grid.size(); ++i) {
        EXPECT_FLOAT_EQ(grid[i].flight, 4.0f + 4.0f * static_cast<float>(i / 13)) << i;
        EXPECT_FLOAT_EQ(grid[i].angle, 42.0f + 8.0f * static_cast<float>(i % 13)) << i;
    }
}

TEST(ShotPlannerTest, FewerCandidatesStayInTheFullRanges) {
    struct Case {
        int asked;
        size_t least, most;
    };
    // The number asked for is an upper limit, and the lower bound leaves room for a grid that
    // cannot match it exactly. Zero or less is covered by -5, which still gives one shot, and 1000
    // must be held to 400 at most.
    for (const Case c : {Case{1, 1, 1}, Case{-5, 1, 1}, Case{6, 5, 6}, Case{10, 8, 10}, Case{100, 80, 100},
                         Case{1000, 320, 400}}) {
        const ShotPlanner planner(c.asked);
        const auto& grid = planner.candidates();
        EXPECT_GE(grid.size(), c.least) << c.asked;
        EXPECT_LE(grid.size(), c.most) << c.asked;
        for (const auto& shot : grid) {
            EXPECT_GE(shot.angle, ShotPlanner::MIN_ANGLE) << c.asked;
            EXPECT_LE(shot.angle, ShotPlanner::MAX_ANGLE) << c.asked;
            EXPECT_GE(shot.flight, ShotPlanner::MIN_FLIGHT) << c.asked;
            EXPECT_LE(shot.flight, ShotPlanner::MAX_FLIGHT) << c.asked;
        }
        // The size check above has ruled out an empty grid, so both iterators can be dereferenced.
        const auto [low, high] = std::minmax_element(grid.begin(), grid.end(), [](const auto& a, const auto& b) {
            return a.angle < b.angle;
        });
        // One shot cannot cover both ends of the range, so it takes the middle: halfway between 42
        // and 138 is 90.
        if (grid.size() > 1) {
            EXPECT_FLOAT_EQ(low->angle, ShotPlanner::MIN_ANGLE) << c.asked << ": the range's ends are tried";
            EXPECT_FLOAT_EQ(high->angle, ShotPlanner::MAX_ANGLE) << c.asked;
        } else {
            EXPECT_FLOAT_EQ(low->angle, 90.0f) << "a single shot goes straight up-field";
        }
    }
}
