/*
 * Feeds hand-built field snapshots to ShotPlanner::ChoosePull and checks the pull that comes back.
 * The choice must not depend on the number of threads, must lie on a candidate or within the loose
 * aim's error of one, and must be a fixed straight shot when the field has too many bodies. The
 * loose planner draws from the global Engine::Random, so its test seeds the generator right before
 * each choice it wants to repeat.
 */
#include "game/bot/ShotPlanner.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "game/launch/PucksControl.h"

namespace {

// A walled box with a launch puck and rows of resting pucks of mixed values: enough contacts
// that candidates differ and finish at different times on different threads.
FieldSnapshot CrowdedField(int rows) {
    FieldSnapshot field;
    field.targetValue = 64;
    // Returns the new body's index, which is how pucks and bodies refer to each other in a
    // snapshot.
    auto addBody = [&](b2BodyType type, b2Vec2 at, const b2Shape& shape, bool sensor) {
        BodyState body;
        body.type = type;
        body.position = at;
        body.linearDamping = 1.2f;
        body.angularDamping = 1;
        FixtureState f;
        // The shape arrives as its base class, so its type tag decides which concrete type the
        // fixture receives.
        if (shape.GetType() == b2Shape::e_circle) f.shape = static_cast<const b2CircleShape&>(shape);
        else f.shape = static_cast<const b2PolygonShape&>(shape);
        f.sensor = sensor;
        f.restitution = 0.3f;
        body.fixtures.push_back(f);
        field.bodies.push_back(body);
        return static_cast<int>(field.bodies.size()) - 1;
    };
    b2PolygonShape wall;
    wall.SetAsBox(0.25f, 14);
    addBody(b2_staticBody, {-5.25f, 13}, wall, false);
    addBody(b2_staticBody, {5.25f, 13}, wall, false);
    wall.SetAsBox(5.5f, 0.25f);
    addBody(b2_staticBody, {0, 26.25f}, wall, false);
    // Index 0 is the launch puck and the rest fill rows of eight from the top down. For i = 10 the
    // column is 1 and the row is 1, giving (-2.9, 23.9). The 1.1 spacing exceeds two trigger radii
    // (1.04), so no neighbours overlap at the start.
    for (int i = 0; i <= rows * 8; ++i) {
        const bool control = i == 0;
        const b2Vec2 at = control ? b2Vec2{0, 2.5f} : b2Vec2{-4.0f + static_cast<float>((i - 1) % 8) * 1.1f, 25.0f - static_cast<float>((i - 1) / 8) * 1.1f};
        b2CircleShape solid, trigger;
        solid.m_radius = 0.45f;
        trigger.m_radius = 0.52f;
        const int body = addBody(b2_dynamicBody, at, solid, false);
        FixtureState t;
        t.shape = trigger;
        t.sensor = true;
        field.bodies[static_cast<size_t>(body)].fixtures.push_back(t);
        field.bodies[static_cast<size_t>(body)].mass = {1.0f, {0, 0}, 0.1f};
        PuckState puck;
        puck.body = body;
        // Resting values cycle through 8, 32, 4, 16, 2, all below the target of 64. A cycle of
        // five against rows of eight shifts the pattern from row to row.
        puck.value = control ? 4 : 1 << (1 + (i * 7) % 5);
        puck.canMerge = true;
        // Read before the puck is appended, so the current size is the index it is about to get;
        // the same holds for controlPuck.
        field.bodies[static_cast<size_t>(body)].puck = static_cast<int>(field.pucks.size());
        if (control) field.controlPuck = static_cast<int>(field.pucks.size());
        field.pucks.push_back(puck);
    }
    return field;
}

TEST(ShotPlannerTest, ThreadsChangeNothingInWhatIsChosen) {
    const FieldSnapshot field = CrowdedField(4);
    ShotPlanner one(ShotPlanner::FULL_CANDIDATES, 1), four(ShotPlanner::FULL_CANDIDATES, 4);
    // Without a real pool of four the comparison below would prove nothing.
    ASSERT_EQ(four.threads(), 4);
    for (int move = 0; move < 3; ++move) {
        const Engine::Vector2 a = one.ChoosePull(field), b = four.ChoosePull(field);
        // Compared exactly, without a tolerance. Three moves with the same planners also show that
        // nothing left from an earlier move changes the choice.
        EXPECT_EQ(a.x, b.x) << "move " << move;
        EXPECT_EQ(a.y, b.y) << "move " << move;
    }
}

// The careful player shoots one of its candidates; the loose one strays from one by at most
// its aim's error, and the same draws of the run's generator give the same shot.
TEST(ShotPlannerTest, LooseAimStraysALittleFromACandidateAndFollowsTheRunsSeed) {
    Engine::Context game;  // its generator makes the loose aim's choices
    const FieldSnapshot field = CrowdedField(2);
    // A pull points away from the shot, so both parts are negated: a pull of (0, -F) reads as 90
    // degrees, straight up-field.
    auto angleOf = [](Engine::Vector2 pull) { return std::atan2(-pull.y, -pull.x) * 180.0f / 3.14159265f; };
    auto nearestCandidate = [](const ShotPlanner& p, float angle) {
        float best = 1e9f;
        for (const auto& c : p.candidates()) best = std::min(best, std::fabs(c.angle - angle));
        return best;
    };
    ShotPlanner careful;
    EXPECT_LT(nearestCandidate(careful, angleOf(careful.ChoosePull(field))), 1e-3f);

    ShotPlanner loose(ShotPlanner::FULL_CANDIDATES, 2, BotSkill::Loose);
    Engine::Random::Seed(7);
    const Engine::Vector2 first = loose.ChoosePull(field);
    Engine::Random::Seed(7);
    const Engine::Vector2 again = loose.ChoosePull(field);
    EXPECT_EQ(first.x, again.x);
    EXPECT_EQ(first.y, again.y);
    int strayed = 0;
    for (int seed = 1; seed <= 8; ++seed) {
        Engine::Random::Seed(static_cast<uint64_t>(seed));
        const float off = nearestCandidate(loose, angleOf(loose.ChoosePull(field)));
        EXPECT_LE(off, ShotPlanner::LOOSE_ANGLE_ERROR + 1e-3f) << "seed " << seed;
        // The upper bound alone would also pass for a loose aim that never strayed, so misses of
        // more than half a degree are counted too.
        strayed += off > 0.5f;
    }
    EXPECT_GT(strayed, 0) << "a loose aim misses its candidate now and then";
}

// A copy of a crowd grows with the square of it; past the bound the planner makes none.
TEST(ShotPlannerTest, AFieldTooLargeToCopyIsShotUpFieldWithoutPlanning) {
    FieldSnapshot field = CrowdedField(1);
    // Remembers the 12 real bodies (three walls, nine pucks) so the padding can be cut off again.
    // The loop stops at one body past the bound, the smallest field that is refused.
    const size_t planned = field.bodies.size();
    while (field.bodies.size() <= ShotPlanner::MAX_FIELD_BODIES) field.bodies.push_back(field.bodies.back());
    ShotPlanner planner;
    for (int move = 1; move <= 2; ++move) {
        const Engine::Vector2 pull = planner.ChoosePull(field);
        EXPECT_EQ(pull.x, 0.0f);
        EXPECT_EQ(pull.y, -PucksControl::ShootingForce);
        EXPECT_EQ(planner.unplannedShots(), move);
    }
    // The size is judged at each call: back under the bound, the same planner plans again and its
    // count of unplanned shots stays at 2.
    field.bodies.resize(planned);
    planner.ChoosePull(field);
    EXPECT_EQ(planner.unplannedShots(), 2);
}

}  // namespace
