/*
 * Pushes, turns, moves and rescales bodies, runs a known number of 0.02 s steps and compares the
 * result with values worked out by hand. State is held in the component fields, the Transform and
 * the Box2D body: edits to fields and transforms reach the body at the next step, and the body's
 * motion is written back to the Transform. Setters such as SetMass and SetKinematic show their
 * effect without a step. The expected numbers rely on a world without gravity and on discs built
 * without drag.
 */
#include <cmath>

#include <box2d/box2d.h>

#include "PhysicsFixture.h"

using namespace Engine;
using namespace PhysicsTesting;

namespace {

class PhysicsBodyTest : public PhysicsTest {};

// The expected velocity is push / mass for an impulse and push * STEP / mass for a force.
struct PushCase {
    const char* name;
    ForceMode2D mode;
    float mass;
    Vector2 push;
    Vector2 velocityAfterOneStep;
};

TEST_F(PhysicsBodyTest, ImpulseAndForceAreDividedByTheMassAndForceLastsOneStep) {
    const PushCase cases[] = {
        {"launch impulse", ForceMode2D::Impulse, 1.0f, {0, 4.8f}, {0, 4.8f}},
        {"impulse on a heavy puck", ForceMode2D::Impulse, 4.0f, {2, 0}, {0.5f, 0}},
        {"force over one step", ForceMode2D::Force, 2.0f, {10, 0}, {0.1f, 0}},
        {"force on a light puck", ForceMode2D::Force, 0.5f, {0, -1}, {0, -0.04f}},
    };
    // For the force of 10 on mass 2, one step gives 10 * 0.02 / 2 = 0.1; the impulse of 2 on mass
    // 4 gives 2 / 4 = 0.5 whatever the step length.
    for (const PushCase& c : cases) {
        Rigidbody2D* rb = Disc(c.name, {0, 0}, 0.5f, c.mass);
        rb->AddForce(c.push, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.velocityAfterOneStep.x, 1e-4f) << c.name;
        EXPECT_NEAR(rb->velocity().y, c.velocityAfterOneStep.y, 1e-4f) << c.name;
        Steps(1);  // a force is spent after its step; nothing slows the body either
        EXPECT_NEAR(rb->velocity().x, c.velocityAfterOneStep.x, 1e-4f) << c.name;
        Destroy(rb->gameObject());
        // This frame takes the destroyed disc out of the world; the next case puts its own disc at
        // the same spot and must not collide with it.
        Steps(1);
    }
}

TEST_F(PhysicsBodyTest, ImpulseMovesTheObjectAndKeepsItsDepth) {
    Rigidbody2D* rb = Disc("puck", {1, 1});
    Transform* t = rb->transform();
    // Physics works in x and y only, so the depth set here has to survive each write-back from the
    // body.
    t->SetPosition({1, 1, -0.1f});
    rb->AddForce({3, 0}, ForceMode2D::Impulse);
    Steps(50);  // one second
    EXPECT_NEAR(t->position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(t->position().y, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(t->position().z, -0.1f);
}

TEST_F(PhysicsBodyTest, LinearDragSlowsPerStep) {
    for (float drag : {0.0f, 1.0f, 4.0f, 25.0f}) {
        Rigidbody2D* rb = Disc("puck", {0, 0});
        rb->linearDrag = drag;  // a designer edit is picked up at the next step
        rb->SetVelocity({10, 0});
        Steps(1);
        // Drag divides the velocity by 1 + STEP * drag. A drag of 25 gives 10 / 1.5 = 6.67, and
        // even a huge drag could not reverse the motion.
        EXPECT_NEAR(rb->velocity().x, 10.0f / (1.0f + STEP * drag), 1e-4f) << "drag " << drag;
        Destroy(rb->gameObject());
        Steps(1);
    }
}

TEST_F(PhysicsBodyTest, MassSetDirectlyScalesTheInertiaOfTheSolidShapes) {
    Rigidbody2D* rb = Disc("puck", {0, 0}, 0.5f, 2.0f);
    // A larger trigger area does not change the body's mass distribution.
    Circle(rb->gameObject(), 1.5f, true);
    EXPECT_NEAR(rb->body()->GetMass(), 2.0f, 1e-5f);
    // Mass 2 and radius 0.5 give 0.25. If the trigger of radius 1.5 counted as well, the inertia
    // would come out larger.
    EXPECT_NEAR(rb->inertia(), 0.5f * 2.0f * 0.25f, 1e-5f);  // m r^2 / 2
    rb->SetMass(8.0f);
    EXPECT_NEAR(rb->body()->GetMass(), 8.0f, 1e-5f);
    EXPECT_NEAR(rb->inertia(), 0.5f * 8.0f * 0.25f, 1e-5f);
    // Unlike SetMass, a plain field write is not seen by the Box2D body until a step has run.
    rb->mass = 4.0f;  // edited as a field
    Steps(1);
    EXPECT_NEAR(rb->body()->GetMass(), 4.0f, 1e-5f);
}

TEST_F(PhysicsBodyTest, AngularImpulseOfDegreesTimesInertiaAddsThatManyDegreesPerSecond) {
    Rigidbody2D* rb = Disc("wheel", {0, 0}, 1.0f, 3.0f);
    const float rotateSpeed = 90.0f;
    for (int i = 0; i < 3; ++i) {
        // An angular impulse changes the spin by impulse / inertia in radians. Here the inertia is
        // 3 * 1 / 2 = 1.5, so 1.571 * 1.5 = 2.356 adds 90 degrees per second on each pass.
        rb->AddTorque(rotateSpeed * PI / 180.0f * rb->inertia(), ForceMode2D::Impulse);
        Steps(1);
    }
    EXPECT_NEAR(rb->angularVelocity(), 3 * rotateSpeed, 1e-2f);
    rb->SetAngularDrag(10.0f);
    // Each step divides the spin by 1 + 0.02 * 10 = 1.2, so 20 steps leave far less than the 135
    // allowed.
    Steps(20);
    EXPECT_LT(rb->angularVelocity(), 3 * rotateSpeed / 2);
}

TEST_F(PhysicsBodyTest, FrozenRotationIgnoresTorque) {
    Rigidbody2D* rb = Disc("puck", {0, 0});
    rb->SetFreezeRotation(true);
    rb->AddTorque(5.0f, ForceMode2D::Impulse);
    Steps(2);
    EXPECT_FLOAT_EQ(rb->angularVelocity(), 0.0f);
}

TEST_F(PhysicsBodyTest, SpinTurnsAboutWorldZAndKeepsTheDiscTilt) {
    Rigidbody2D* rb = Disc("puck", {0, 0});
    Transform* t = rb->transform();
    const Quaternion tilt = Quaternion::Euler(-90, 0, 0);
    t->SetRotation(tilt);
    // Lets the body take up the edited rotation before the spin starts.
    Steps(1);
    rb->SetAngularVelocity(90.0f);
    Steps(50);
    // The spin stands on the left of the product because it turns about the world's z axis; on the
    // right it would turn about the tilted disc's own axis.
    const Quaternion expected = Quaternion::AngleAxis(90.0f, {0, 0, 1}) * tilt;
    EXPECT_LT(Quaternion::Angle(t->rotation(), expected), 0.5f);
    EXPECT_NEAR(rb->rotation(), 90.0f, 0.5f);
}

TEST_F(PhysicsBodyTest, KinematicBodyIgnoresPushesUntilSwitchedToDynamic) {
    Rigidbody2D* control = Disc("control", {0, 0});
    control->SetKinematic(true);
    EXPECT_TRUE(control->isKinematic());
    control->AddForce({0, 5}, ForceMode2D::Impulse);
    Rigidbody2D* hitter = Disc("hitter", {-3, 0});
    hitter->SetVelocity({10, 0});
    // Unhindered, the hitter would travel 10 * 0.6 = 6 units and end at x = 3. The two radii of
    // 0.5 stop it near x = -1.
    Steps(30);
    EXPECT_NEAR(control->transform()->position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(control->transform()->position().y, 0.0f, 1e-5f);
    EXPECT_LT(hitter->transform()->position().x, -0.9f);  // bounced off or stopped at it

    control->SetKinematic(false);
    control->AddForce({0, 4.8f}, ForceMode2D::Impulse);
    // Exactly 4.8 also shows that the earlier push of 5 was dropped, not saved up for the switch
    // to dynamic. The velocity can be read before any step.
    EXPECT_NEAR(control->velocity().y, 4.8f, 1e-4f);
    Steps(1);
    EXPECT_GT(control->transform()->position().y, 0.09f);
}

TEST_F(PhysicsBodyTest, MovePositionReachesTheTargetInOneStep) {
    Rigidbody2D* slider = Disc("slider", {0, 0});
    slider->SetKinematic(true);
    Rigidbody2D* loose = Disc("loose", {5, 5});
    loose->SetVelocity({1, 0});
    // The kinematic slider gets there by a sweep lasting one step, while the dynamic disc lands on
    // its target and adds its own motion of 1 * 0.02 on top.
    slider->MovePosition({0.5f, 0.25f});
    loose->MovePosition({6, 5});
    Steps(1);
    EXPECT_NEAR(slider->transform()->position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(slider->transform()->position().y, 0.25f, 1e-4f);
    EXPECT_NEAR(slider->velocity().x, 0.0f, 1e-5f);  // the sweep's velocity is not kept
    EXPECT_NEAR(loose->transform()->position().x, 6.0f + STEP, 1e-4f);
    EXPECT_NEAR(loose->velocity().x, 1.0f, 1e-5f);
    // A target is used up by one step, so the slider must now stay where it is.
    Steps(1);
    EXPECT_NEAR(slider->transform()->position().x, 0.5f, 1e-4f);
}

TEST_F(PhysicsBodyTest, KinematicSweepPushesWhatIsInItsWay) {
    Rigidbody2D* bumper = Disc("bumper", {0, 0});
    bumper->SetKinematic(true);
    Rigidbody2D* puck = Disc("puck", {1.05f, 0});
    for (int i = 1; i <= 10; ++i) {
        // The gap between the discs is 0.05 and the bumper advances 0.05 a step to x = 0.5, so the
        // puck has to be driven from 1.05 to about 1.5.
        bumper->MovePosition({0.05f * static_cast<float>(i), 0});
        Steps(1);
    }
    EXPECT_GT(puck->transform()->position().x, 1.3f);
}

TEST_F(PhysicsBodyTest, BodyFollowsItsTransformAndItsParentAndKeepsItsVelocity) {
    GameObject* holder = Object("holder", {0, 0});
    GameObject* puckObject = Object("puck", {1, 0}, holder->transform());
    auto* rb = puckObject->AddComponent<Rigidbody2D>();
    Circle(puckObject, 0.25f);
    rb->SetVelocity({0, 1});
    Steps(1);
    EXPECT_NEAR(rb->position().y, STEP, 1e-4f);

    // A position written by the game wins over the body's own, and the step then moves on from
    // there: y = 3 + 0.02.
    puckObject->transform()->SetPosition({3, 3, 0});  // moved by the game
    Steps(1);
    EXPECT_NEAR(rb->position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 3.0f + STEP, 1e-4f);

    // The puck's own local position (3, 3.02) is untouched, but its world position shifts by 10
    // and the body has to follow.
    holder->transform()->SetPosition({10, 0, 0});  // moved through the parent
    Steps(1);
    EXPECT_NEAR(rb->position().x, 13.0f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 3.0f + 2 * STEP, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-5f);
    EXPECT_NEAR(puckObject->transform()->position().x, 13.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, ChildBodyTurnsWithASpinningParentBody) {
    // A puck made a child of a rotating obstacle turns with it.
    Rigidbody2D* wheel = Disc("wheel", {0, 0}, 0.5f, 5.0f);
    wheel->SetKinematic(true);
    wheel->SetAngularVelocity(90.0f);
    // The puck has a body of its own, which the wheel's body does not carry along; it follows
    // through the parent's transform, one step late. A quarter turn takes (2, 0) to (0, 2).
    GameObject* puckObject = Object("puck", {2, 0}, wheel->transform());
    puckObject->AddComponent<Rigidbody2D>();
    Circle(puckObject, 0.2f);
    Steps(51);  // one second of turning plus the step that catches up
    const Vector2 p = puckObject->transform()->position().XY();
    EXPECT_NEAR(p.x, 0.0f, 0.1f);
    EXPECT_NEAR(p.y, 2.0f, 0.1f);
}

TEST_F(PhysicsBodyTest, ColliderSizeFollowsTheObjectScaleWithoutRestartingContacts) {
    GameObject* area = Object("area", {0, 0});
    Circle(area, 0.5f, true);
    Recorder(area);
    Rigidbody2D* puck = Disc("puck", {0.8f, 0}, 0.5f);
    auto* circle = puck->GetComponent<CircleCollider2D>();
    Steps(1);
    ASSERT_EQ(contacts.Count("enter area/r puck"), 1);

    puck->transform()->localScale = {2, 2, 2};
    // The world radius is computed from the current scale, so it is right before the step that
    // resizes the shape for queries.
    EXPECT_FLOAT_EQ(circle->worldRadius(), 1.0f);
    Steps(1);
    // Seen from 1.9 to the right: the grown puck's edge is at 1.8.
    RaycastHit2D hit = Physics2D::Raycast({2.8f, 0}, {-1, 0}, 5.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, circle);
    EXPECT_NEAR(hit.point.x, 1.8f, 1e-3f);
    EXPECT_NEAR(puck->inertia(), 0.5f * 1.0f * 1.0f, 1e-4f);  // same mass, larger disc
    EXPECT_EQ(contacts.Count("enter area/r puck"), 1);        // grew while touching: no new begin
    EXPECT_EQ(contacts.Count("stay area/r puck"), 1);

    // Radius 0.5 * 0.5 = 0.25 puts the right edge at 0.8 + 0.25 = 1.05, so shrinking reaches the
    // shape too.
    puck->transform()->localScale = {0.5f, 0.5f, 0.5f};
    Steps(1);
    EXPECT_NEAR(Physics2D::Raycast({2.8f, 0}, {-1, 0}, 5.0f).point.x, 1.05f, 1e-3f);
}

TEST_F(PhysicsBodyTest, BoxFollowsOffsetRotationAndScale) {
    GameObject* wall = Object("wall", {0, 0});
    // The box is sized while the object is inactive, so its shape is built from the final fields
    // when it is switched on.
    wall->SetActive(false);
    auto* box = wall->AddComponent<BoxCollider2D>();
    box->size = {2, 1};
    box->offset = {1, 0};
    wall->SetActive(true);
    // Offset 1 and half width 1 make the box span x 0..2, which is 3 away from x = 5.
    EXPECT_NEAR(Physics2D::Raycast({5, 0}, {-1, 0}).distance, 3.0f, 1e-3f);
    wall->transform()->localScale = {2, 1, 1};
    wall->transform()->SetEulerAngles({0, 0, 90});
    Steps(1);
    // Offset and width doubled, turned to point up: the box spans y 0..4 at x -0.5..0.5.
    EXPECT_NEAR(Physics2D::Raycast({0, 10}, {0, -1}).distance, 6.0f, 1e-3f);
    // The near face is now at x = 0.5, 4.5 away, so a ray of 4.4 falls short; the old shape would
    // have been hit at 3.
    EXPECT_FALSE(Physics2D::Raycast({5, 0}, {-1, 0}, 4.4f));
}

}  // namespace
