// Pins the two Box2D behaviours the engine relies on beyond the public API, on a bare
// b2World: if a Box2D release changes either, this fails before the game misbehaves.
#include <gtest/gtest.h>

#include "engine/physics/Box2DInternals.h"

namespace {

// Tallies the callbacks, so a test can tell a contact that began anew from one that merely went
// on.
struct Counter : b2ContactListener {
    int begins = 0, ends = 0;
    void BeginContact(b2Contact*) override { ++begins; }
    void EndContact(b2Contact*) override { ++ends; }
};

// Each disc has radius 1, so centres 1.5 apart overlap (1.5 < 2) and centres 10 apart do not.
b2Body* Disc(b2World& world, b2Vec2 at, bool sensor) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 1.0f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.isSensor = sensor;
    fixture.density = 1.0f;
    body->CreateFixture(&fixture);
    return body;
}

// The world lists pairs whose broad-phase boxes overlap, touching or not, so a pair can be counted
// here before its begin is reported.
int ContactCount(b2World& world) {
    int n = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) ++n;
    return n;
}

}  // namespace

// Both kinds are run because Box2D decides touching differently: by a shape overlap test for
// sensors, by manifold points for solid shapes.
TEST(Box2DInternals, RestartedContactBeginsAgainAtTheNextStepWithoutEnding) {
    for (bool sensor : {true, false}) {
        SCOPED_TRACE(sensor ? "trigger pair" : "solid pair");
        b2World world({0, 0});
        Counter counter;
        world.SetContactListener(&counter);
        Disc(world, {0, 0}, sensor);
        Disc(world, {1.5f, 0}, sensor);
        world.Step(0.02f, 8, 3);
        ASSERT_EQ(counter.begins, 1);
        b2Contact* contact = world.GetContactList();
        ASSERT_NE(contact, nullptr);

        // With the touching state cleared, the next step sees a change from apart to touching and
        // reports a second begin, with no end in between.
        Engine::Box2DInternals::RestartContact(contact);
        EXPECT_FALSE(contact->IsTouching());
        EXPECT_EQ(contact->GetManifold()->pointCount, 0);
        world.Step(0.02f, 8, 3);
        EXPECT_EQ(counter.begins, 2);
        EXPECT_EQ(counter.ends, 0);
        EXPECT_TRUE(contact->IsTouching());
    }
}

TEST(Box2DInternals, RestartedContactThatNoLongerOverlapsEndsSilently) {
    b2World world({0, 0});
    Counter counter;
    world.SetContactListener(&counter);
    Disc(world, {0, 0}, true);
    b2Body* other = Disc(world, {1.5f, 0}, true);
    world.Step(0.02f, 8, 3);
    ASSERT_EQ(counter.begins, 1);
    Engine::Box2DInternals::RestartContact(world.GetContactList());
    // Box2D reports an end only for a contact still marked as touching, and the restart took that
    // mark away before the discs parted.
    other->SetTransform({10, 0}, 0);
    world.Step(0.02f, 8, 3);
    world.Step(0.02f, 8, 3);
    EXPECT_EQ(counter.begins, 1);
    EXPECT_EQ(counter.ends, 0);
}

TEST(Box2DInternals, PairingNewProxiesMakesAMovedBodysContactBeforeTheStep) {
    b2World world({0, 0});
    Counter counter;
    world.SetContactListener(&counter);
    Disc(world, {0, 0}, true);
    b2Body* other = Disc(world, {10, 0}, true);
    world.Step(0.02f, 8, 3);
    ASSERT_EQ(ContactCount(world), 0);

    other->SetTransform({1.5f, 0}, 0);
    EXPECT_EQ(ContactCount(world), 0) << "Box2D now pairs a teleport at once; the early pairing is moot";
    // The contact exists from here on but has not begun; its one begin comes from the step below.
    Engine::Box2DInternals::PairNewProxies(world);
    EXPECT_EQ(ContactCount(world), 1);
    world.Step(0.02f, 8, 3);
    EXPECT_EQ(counter.begins, 1) << "the moved pair begins at the same step";
}
