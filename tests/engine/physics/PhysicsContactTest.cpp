#include <stdexcept>

#include "PhysicsFixture.h"

using namespace Engine;
using namespace PhysicsTesting;

namespace {

class PhysicsContactTest : public PhysicsTest {};

// Switches its object's first circle collider off and on at every beginning trigger contact,
// the way a puck's pull companion does.
class ColliderRestarter : public Component {
public:
    void OnTriggerEnter2D(Collider2D&) override {
        auto* c = GetComponent<CircleCollider2D>();
        c->SetEnabled(false);
        c->SetEnabled(true);
    }
};

class DestroyOnEnter : public Component {
public:
    bool destroyOther = false;
    void OnTriggerEnter2D(Collider2D& other) override {
        Destroy(destroyOther ? other.gameObject() : gameObject());
    }
};

class ThrowOnEnter : public Component {
public:
    void OnTriggerEnter2D(Collider2D&) override { throw std::runtime_error("handler failed"); }
};

TEST_F(PhysicsContactTest, TriggerBeginReachesEveryComponentOfBothObjectsOncePerPair) {
    Rigidbody2D* puck = Disc("puck", {0, 0}, 0.5f);
    Circle(puck->gameObject(), 1.0f, true);  // the merge area around the solid outline
    Recorder(puck->gameObject(), "a");
    Recorder(puck->gameObject(), "off")->SetEnabled(false);
    GameObject* area = Object("area", {1.2f, 0});
    Circle(area, 0.5f, true);
    Recorder(area);

    Steps(1);
    // Only the merge area reaches the area: one pair, told to all three recorders.
    EXPECT_EQ(contacts.lines.size(), 3u);
    EXPECT_EQ(contacts.Count("enter puck/a area"), 1);
    EXPECT_EQ(contacts.Count("enter puck/off area"), 1);
    EXPECT_EQ(contacts.Count("enter area/r puck"), 1);
    contacts.lines.clear();
    Steps(2);
    EXPECT_EQ(contacts.Count("stay puck/a area"), 2);
    EXPECT_EQ(contacts.Count("stay puck/off area"), 2);
    EXPECT_EQ(contacts.Count("stay area/r puck"), 2);
    EXPECT_EQ(contacts.Count("enter area/r puck"), 0);
}

TEST_F(PhysicsContactTest, EachColliderPairBeginsSeparately) {
    // Two pucks, each with a solid outline and a larger trigger area, overlapping.
    Rigidbody2D* a = Disc("a", {0, 0}, 0.5f);
    Circle(a->gameObject(), 1.0f, true);
    Rigidbody2D* b = Disc("b", {1.5f, 0}, 0.5f);
    Circle(b->gameObject(), 1.0f, true);
    Recorder(a->gameObject());
    Steps(1);
    // trigger-trigger, a's trigger with b's outline, b's trigger with a's outline; the outlines
    // (1.5 apart, radii 0.5) do not touch.
    EXPECT_EQ(contacts.Count("enter a/r b"), 3);
    EXPECT_EQ(contacts.Count("hit a/r b"), 0);
}

TEST_F(PhysicsContactTest, CollisionBeginCarriesPointsNormalAndTheOtherBody) {
    Rigidbody2D* left = Disc("left", {-1, 0}, 0.5f);
    Rigidbody2D* right = Disc("right", {1, 0}, 0.5f);
    left->SetVelocity({5, 0});
    right->SetVelocity({-5, 0});
    Recorder(left->gameObject());
    Recorder(right->gameObject());
    GameObject* wall = Object("wall", {0, -3});
    wall->SetActive(false);
    wall->AddComponent<BoxCollider2D>()->size = {10, 1};
    wall->SetActive(true);
    Rigidbody2D* faller = Disc("faller", {3, -1.9f}, 0.5f);
    faller->SetVelocity({0, -5});
    Recorder(faller->gameObject());

    Steps(15);
    ASSERT_EQ(contacts.Count("hit left/r right"), 1);
    ASSERT_EQ(contacts.Count("hit right/r left"), 1);
    ASSERT_EQ(contacts.Count("hit faller/r wall"), 1);
    for (const Collision2D& c : contacts.collisions) {
        ASSERT_GE(c.contactCount, 1);
        const std::string self = c.otherCollider->gameObject()->name;
        if (self == "left") {
            EXPECT_EQ(c.rigidbody, right);
            EXPECT_EQ(c.gameObject, right->gameObject());
            EXPECT_NEAR(c.contacts[0].point.x, 0.0f, 0.05f);
            EXPECT_NEAR(c.contacts[0].normal.x, -1.0f, 1e-3f);  // away from the other, towards self
            EXPECT_NEAR(c.relativeVelocity.x, 10.0f, 1e-3f);
        } else if (self == "right") {
            EXPECT_EQ(c.rigidbody, left);
            EXPECT_NEAR(c.contacts[0].normal.x, 1.0f, 1e-3f);
            EXPECT_NEAR(c.relativeVelocity.x, -10.0f, 1e-3f);
        } else {
            EXPECT_EQ(self, "faller");
            EXPECT_EQ(c.rigidbody, nullptr);  // a static wall has no body of its own
            EXPECT_NEAR(c.contacts[0].point.y, -2.5f, 0.05f);
            EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f);
        }
    }
}

TEST_F(PhysicsContactTest, SwitchingAColliderOffEndsItsContactsAndOnAgainBeginsThemAnew) {
    GameObject* area = Object("area", {0, 0});
    auto* trigger = Circle(area, 1.0f, true);
    Recorder(area);
    Disc("puck", {0.5f, 0});
    Steps(2);
    EXPECT_EQ(contacts.Count("enter area/r puck"), 1);
    EXPECT_EQ(contacts.Count("stay area/r puck"), 1);

    trigger->SetEnabled(false);
    Steps(2);
    EXPECT_EQ(contacts.Count("stay area/r puck"), 1);  // nothing while off

    trigger->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(contacts.Count("enter area/r puck"), 2);

    trigger->SetEnabled(false);  // off and on within one frame still restarts
    trigger->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(contacts.Count("enter area/r puck"), 3);
}

TEST_F(PhysicsContactTest, RestartInsideTheHandlerBeginsAgainAtEveryStepAndBothSidesHearIt) {
    Rigidbody2D* a = Disc("a", {0, 0}, 1.0f);
    a->GetComponent<CircleCollider2D>()->isTrigger = true;
    a->gameObject()->AddComponent<ColliderRestarter>();
    Recorder(a->gameObject());
    Rigidbody2D* b = Disc("b", {1.5f, 0}, 1.0f);
    b->GetComponent<CircleCollider2D>()->isTrigger = true;
    Recorder(b->gameObject());
    Steps(4);
    // The step that applies the trigger edit and three more; a's restart runs first, b
    // is still told about the same contact.
    EXPECT_EQ(contacts.Count("enter a/r b"), 4);
    EXPECT_EQ(contacts.Count("enter b/r a"), 4);
    EXPECT_EQ(contacts.Count("stay a/r b"), 0);
}

TEST_F(PhysicsContactTest, InactiveObjectLeavesTheWorldAndComesBackWithNewContacts) {
    GameObject* area = Object("area", {0, 0});
    Circle(area, 1.0f, true);
    Recorder(area);
    Rigidbody2D* puck = Disc("puck", {0.5f, 0});
    Steps(1);
    EXPECT_EQ(physics().bodyCount(), 1);
    puck->gameObject()->SetActive(false);
    EXPECT_EQ(physics().bodyCount(), 0);
    EXPECT_EQ(physics().colliderCount(), 1);
    Steps(2);
    EXPECT_EQ(contacts.Count("stay area/r puck"), 0);
    EXPECT_FALSE(Physics2D::Raycast({0.5f, 3}, {0, -1}, 1.9f));
    puck->gameObject()->SetActive(true);
    Steps(1);
    EXPECT_EQ(contacts.Count("enter area/r puck"), 2);
}

TEST_F(PhysicsContactTest, RemovalInTheMiddleOfContactsIsSafe) {
    // Three pucks overlap one area; the first handler removes its own object, a second
    // removes the other side. Nothing is told to a removed object, the world drops them at
    // the end of the frame, and later steps are quiet.
    GameObject* area = Object("area", {0, 0});
    Circle(area, 2.0f, true);
    Recorder(area);
    Rigidbody2D* selfRemover = Disc("self", {0.5f, 0});
    selfRemover->gameObject()->AddComponent<DestroyOnEnter>();
    Rigidbody2D* otherRemover = Disc("killer", {-0.5f, 1});
    otherRemover->gameObject()->AddComponent<DestroyOnEnter>()->destroyOther = true;
    Rigidbody2D* bystander = Disc("bystander", {0, -1});
    Recorder(bystander->gameObject());
    Steps(1);
    EXPECT_EQ(contacts.Count("enter bystander/r area"), 1);
    EXPECT_EQ(physics().bodyCount(), 2);  // "self" and "area" are gone
    EXPECT_EQ(physics().colliderCount(), 2);
    contacts.lines.clear();
    Steps(3);
    EXPECT_TRUE(contacts.lines.empty());
    EXPECT_FALSE(Physics2D::OverlapCircle({0.5f, 0}, 0.1f));
}

TEST_F(PhysicsContactTest, AFailingHandlerIsLoggedAndTheOthersStillHear) {
    GameObject* area = Object("area", {0, 0});
    Circle(area, 1.0f, true);
    area->AddComponent<ThrowOnEnter>();
    Recorder(area);
    Disc("puck", {0.5f, 0});
    Steps(1);
    EXPECT_EQ(contacts.Count("enter area/r puck"), 1);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find("handler failed"), std::string::npos);
}

TEST_F(PhysicsContactTest, StaticAndKinematicTriggersOnlyMeetDynamicBodies) {
    GameObject* area = Object("area", {0, 0});
    Circle(area, 1.0f, true);
    Recorder(area);
    Rigidbody2D* control = Disc("control", {0.5f, 0});
    control->SetKinematic(true);
    Steps(2);
    EXPECT_TRUE(contacts.lines.empty());
    control->SetKinematic(false);  // launched
    Steps(1);
    EXPECT_EQ(contacts.Count("enter area/r control"), 1);
}

TEST_F(PhysicsContactTest, ComponentsAddedOrRemovedLaterAreToldOrNotFromThenOn) {
    GameObject* area = Object("area", {0, 0});
    Circle(area, 1.0f, true);
    ContactRecorder* first = Recorder(area, "first");
    Disc("puck", {0.5f, 0});
    Steps(1);
    Recorder(area, "late");
    Steps(1);
    EXPECT_EQ(contacts.Count("stay area/late puck"), 1);
    Destroy(first);
    Steps(1);  // marked: not told even in the frame it is removed
    Recorder(area, "later");  // same component count as before the removal
    Steps(1);
    EXPECT_EQ(contacts.Count("stay area/first puck"), 1);
    EXPECT_EQ(contacts.Count("stay area/late puck"), 3);
    EXPECT_EQ(contacts.Count("stay area/later puck"), 1);
}

TEST_F(PhysicsContactTest, ColliderOnAChildTellsItsObjectAndItsBodysObject) {
    Rigidbody2D* bar = Disc("bar", {0, 0}, 0.25f);
    GameObject* tip = Object("tip", {2, 0}, bar->transform());
    Circle(tip, 0.5f, true);
    Recorder(bar->gameObject());
    Recorder(tip);
    GameObject* post = Object("post", {2.5f, 0});
    Circle(post, 0.25f);
    Recorder(post);
    Steps(1);
    EXPECT_EQ(contacts.Count("enter tip/r post"), 1);
    EXPECT_EQ(contacts.Count("enter bar/r post"), 1);
    EXPECT_EQ(contacts.Count("enter post/r tip"), 1);
    EXPECT_EQ(contacts.lines.size(), 3u);
}

}  // namespace
