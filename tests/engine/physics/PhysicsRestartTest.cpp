// A collider switched off and on again before the next step keeps its Box2D fixture; these
// pin that nothing of that shows: its contacts begin anew once, and one that stays off over a
// step is gone from contacts and queries.
#include "PhysicsFixture.h"

using namespace Engine;
using namespace PhysicsTesting;

namespace {

// Restarts the trigger at the first beginning contact it hears while armed, by switching it
// off and on or by asking for the restart directly, which must look the same.
class RestartOnce : public Component {
public:
    Collider2D* collider = nullptr;
    bool armed = true;
    bool directly = false;
    void OnTriggerEnter2D(Collider2D&) override {
        if (!armed) return;
        armed = false;
        if (directly) {
            collider->RestartContacts();
            return;
        }
        collider->SetEnabled(false);
        collider->SetEnabled(true);
    }
};

enum class Carrier { BodyWithSolidShape, Static, BodyWithTriggerOnly };

struct RestartCase {
    const char* name;
    Carrier carrier;
    bool triggerIsTheMass;  // the body's only shape: its inertia goes while the trigger is off
    bool directly;          // RestartContacts instead of off and on
};

class PhysicsRestartTest : public PhysicsTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(PhysicsRestartTest, RestartBeginsOnceAtTheNextStepAndOffOverAStepEndsEverything) {
    GameObject* area = nullptr;
    Rigidbody2D* body = nullptr;
    switch (GetParam().carrier) {
        case Carrier::BodyWithSolidShape:
            body = Disc("area", {0, 0}, 0.5f);
            area = body->gameObject();
            break;
        case Carrier::Static:
            area = Object("area", {0, 0});
            break;
        case Carrier::BodyWithTriggerOnly:
            area = Object("area", {0, 0});
            body = area->AddComponent<Rigidbody2D>();
            break;
    }
    CircleCollider2D* trigger = Circle(area, 1.0f, true);
    auto* restarter = area->AddComponent<RestartOnce>();
    restarter->collider = trigger;
    restarter->directly = GetParam().directly;
    Recorder(area);
    Recorder(Disc("puck", {1.2f, 0})->gameObject());
    const float inertia = body ? body->inertia() : 0.0f;
    // Reached by the trigger only, not by either solid shape.
    const Vector2 probe{0, 0.8f};
    ASSERT_EQ(Physics2D::OverlapCircle(probe, 0.05f), trigger);

    Steps(1);  // begins, and the handler restarts it
    EXPECT_EQ(contacts.Count("enter area/r puck"), 1);
    EXPECT_EQ(contacts.Count("enter puck/r area"), 1);
    EXPECT_EQ(trigger->attachedRigidbody(), body);
    Steps(1);  // begins anew, for both sides, not as a stay
    EXPECT_EQ(contacts.Count("enter area/r puck"), 2);
    EXPECT_EQ(contacts.Count("enter puck/r area"), 2);
    EXPECT_EQ(contacts.Count("stay area/r puck"), 0);
    EXPECT_EQ(contacts.Count("stay puck/r area"), 0);
    Steps(1);  // and only once
    EXPECT_EQ(contacts.Count("enter area/r puck"), 2);
    EXPECT_EQ(contacts.Count("stay area/r puck"), 1);
    EXPECT_EQ(contacts.Count("stay puck/r area"), 1);

    trigger->SetEnabled(false);
    // Off at once, before any step.
    EXPECT_FALSE(trigger->isLive());
    EXPECT_EQ(trigger->attachedRigidbody(), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle(probe, 0.05f), nullptr);
    if (body) {
        EXPECT_FLOAT_EQ(body->inertia(), GetParam().triggerIsTheMass ? 0.0f : inertia);
    }
    Steps(2);
    EXPECT_EQ(contacts.Count("enter area/r puck"), 2);
    EXPECT_EQ(contacts.Count("stay area/r puck"), 1);
    EXPECT_EQ(contacts.Count("stay puck/r area"), 1);
    EXPECT_EQ(Physics2D::OverlapCircle(probe, 0.05f), nullptr);

    trigger->SetEnabled(true);
    EXPECT_EQ(Physics2D::OverlapCircle(probe, 0.05f), trigger);
    EXPECT_EQ(trigger->attachedRigidbody(), body);
    Steps(1);
    EXPECT_EQ(contacts.Count("enter area/r puck"), 3);
    EXPECT_EQ(contacts.Count("enter puck/r area"), 3);
    Steps(1);
    EXPECT_EQ(contacts.Count("enter area/r puck"), 3);
    EXPECT_EQ(contacts.Count("stay area/r puck"), 2);
    if (body) {
        EXPECT_FLOAT_EQ(body->inertia(), inertia);
    }
    EXPECT_TRUE(problems.empty());
}

INSTANTIATE_TEST_SUITE_P(Carriers, PhysicsRestartTest,
                         ::testing::Values(RestartCase{"BodyWithSolidShape", Carrier::BodyWithSolidShape, false, false},
                                           RestartCase{"Static", Carrier::Static, false, false},
                                           RestartCase{"BodyWithTriggerOnly", Carrier::BodyWithTriggerOnly, true, false},
                                           RestartCase{"BodyWithSolidShapeDirectly", Carrier::BodyWithSolidShape, false, true},
                                           RestartCase{"StaticDirectly", Carrier::Static, false, true},
                                           RestartCase{"BodyWithTriggerOnlyDirectly", Carrier::BodyWithTriggerOnly, true, true}),
                         [](const ::testing::TestParamInfo<RestartCase>& p) { return p.param.name; });

// A static wall switched off over a step lets a disc through; switched off and on again while
// the disc rests on it, their contact begins again.
TEST_F(PhysicsTest, StaticSolidRestartHitsAgainAndOffOverAStepDoesNotCollide) {
    GameObject* wall = Object("wall", {0, 0});
    wall->SetActive(false);
    auto* box = wall->AddComponent<BoxCollider2D>();
    box->size = {10, 1};
    wall->SetActive(true);
    Rigidbody2D* disc = Disc("disc", {0, 0.98f}, 0.5f);
    Recorder(disc->gameObject());
    Steps(1);
    EXPECT_EQ(contacts.Count("hit disc/r wall"), 1);

    box->SetEnabled(false);
    box->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(contacts.Count("hit disc/r wall"), 2);
    Steps(2);
    EXPECT_EQ(contacts.Count("hit disc/r wall"), 2);

    box->SetEnabled(false);
    disc->SetVelocity({0, -10});
    Steps(8);  // 1.6 m down, through where the wall was
    EXPECT_EQ(contacts.Count("hit disc/r wall"), 2);
    EXPECT_LT(disc->transform()->position().y, 0.0f);  // went into the wall's place
}

}  // namespace
