/*
 * Checks which colliders the physics world lets meet, how bodies and static colliders keep up with
 * the scene, and how long settings and registrations last. Most tests place objects through the
 * fixture, run fixed steps, then read recorded contact counts, transforms or overlap and ray
 * queries. Steps matter: moves of static objects, layer changes and destroyed bodies are checked
 * after at least one step, while queries see newly added colliders at once. Some tests drop the
 * fixture's world or run a second one to show what belongs to a world and what to its components.
 */
#include "PhysicsFixture.h"

#include "engine/core/ComponentRegistry.h"

using namespace Engine;
using namespace PhysicsTesting;

namespace {

class PhysicsLayerTest : public PhysicsTest {};

TEST_F(PhysicsLayerTest, IgnoredLayerPairsNeitherCollideNorTouch) {
    Physics2D::IgnoreLayerCollision(8, 9);
    // Set as 8, 9 and asked as 9, 8: the matrix has to be symmetric.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));

    GameObject* area = Object("area", {0, 0});
    area->layer = 9;
    Circle(area, 1.0f, true);
    Recorder(area);
    Rigidbody2D* ghost = Disc("ghost", {0.5f, 0});
    // The layer is assigned after the disc already has its collider, so the step has to go by the
    // layer as it is then, not as it was at creation.
    ghost->gameObject()->layer = 8;
    Rigidbody2D* normal = Disc("normal", {-0.5f, 0});
    normal->gameObject()->layer = 31;  // high layers work: no 16-bit category limit
    Steps(1);
    EXPECT_EQ(contacts.Count("enter area/r ghost"), 0);
    // The control: the same distance on the other side of the trigger does begin a contact, so the
    // zero above comes from the layers.
    EXPECT_EQ(contacts.Count("enter area/r normal"), 1);

    // Two solid discs on ignored layers pass through each other.
    Rigidbody2D* a = Disc("a", {10, 0});
    a->gameObject()->layer = 8;
    a->SetVelocity({5, 0});
    Rigidbody2D* b = Disc("b", {12, 0});
    b->gameObject()->layer = 9;
    // 50 steps are one second, so at 5 units a second the disc goes from 10 to about 15, past the
    // other at 12. That one must not even be nudged.
    Steps(50);
    EXPECT_GT(a->transform()->position().x, 14.0f);
    EXPECT_NEAR(b->transform()->position().x, 12.0f, 1e-4f);
}

TEST_F(PhysicsLayerTest, ASecondGameRunsItsOwnWorldWithItsOwnSettings) {
    Physics2D::IgnoreLayerCollision(8, 9);
    Physics2D::SetGravity({0, -10});
    Rigidbody2D* here = Disc("here", {0, 0});
    Context other;
    {
        // Declared before the world, so the world is destroyed while its own context is still
        // current. Past this block the fixture's game is current again.
        Context::Scope scope(other);
        PhysicsWorld otherWorld;  // one world per game, and this is another game
        EXPECT_EQ(PhysicsWorld::Current(), &otherWorld);
        EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 9)) << "the other game starts with the defaults";
        EXPECT_EQ(Physics2D::gravity(), (Vector2{0, 0}));
        // Both games have a circle at the origin, so the same query tells by its answer which
        // world it searched.
        auto* there = other.runtime().CreateObject("there")->AddComponent<CircleCollider2D>();
        EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1), there) << "queries see their own game's world only";
        other.runtime().Frame(STEP);
    }
    EXPECT_EQ(PhysicsWorld::Current(), &physics());
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 9));
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1), here->gameObject()->GetComponent<CircleCollider2D>());
    Steps(5);
    EXPECT_LT(here->transform()->position().y, 0.0f) << "this game's gravity still pulls";
}

TEST_F(PhysicsLayerTest, ChangingTheMatrixOrALayerRefiltersLiveContacts) {
    GameObject* area = Object("area", {0, 0});
    area->layer = 2;
    Circle(area, 1.0f, true);
    Recorder(area);
    Rigidbody2D* puck = Disc("puck", {0.5f, 0});
    puck->gameObject()->layer = 4;
    Steps(1);
    ASSERT_EQ(contacts.Count("enter area/r puck"), 1);

    // The two already touch, so the change has to end a live contact, and lifting it has to begin
    // a new one: the enter count goes from 1 to 2.
    Physics2D::IgnoreLayerCollision(2, 4);
    Steps(2);
    EXPECT_EQ(contacts.Count("stay area/r puck"), 0);
    Physics2D::IgnoreLayerCollision(2, 4, false);
    Steps(1);
    EXPECT_EQ(contacts.Count("enter area/r puck"), 2);

    // The puck is still on layer 4, so this alone does not part them; the assignment to layer 6
    // below does.
    Physics2D::IgnoreLayerCollision(2, 6);
    puck->gameObject()->layer = 6;  // moved to an ignored layer by the game
    Steps(2);
    EXPECT_EQ(contacts.Count("stay area/r puck"), 0);
}

TEST_F(PhysicsLayerTest, InvalidLayersAreRefusedWithALogLine) {
    // The nearest values outside the range on either side, 32 and -1. Each refused call logs one
    // line.
    Physics2D::IgnoreLayerCollision(3, 32);
    Physics2D::IgnoreLayerCollision(-1, 0);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("0 to 31"), std::string::npos);
    for (int layer = 0; layer < Physics2D::LayerCount; ++layer) EXPECT_TRUE(Physics2D::LayersCollide(3, layer));
}

class PhysicsWorldTest : public PhysicsTest {};

TEST_F(PhysicsWorldTest, ColliderRidesTheNearestBodyAboveItOrIsStatic) {
    Rigidbody2D* body = Disc("body", {0, 0}, 0.5f);
    GameObject* arm = Object("arm", {2, 0}, body->transform());
    auto* armCircle = Circle(arm, 0.25f);
    GameObject* post = Object("post", {5, 0});
    auto* postCircle = Circle(post, 0.25f);
    EXPECT_EQ(armCircle->attachedRigidbody(), body);
    EXPECT_EQ(postCircle->attachedRigidbody(), nullptr);
    // The static post is not counted: only the Rigidbody2D is.
    EXPECT_EQ(physics().bodyCount(), 1);

    body->SetVelocity({0, 1});
    Steps(50);
    EXPECT_NEAR(armCircle->worldCenter().x, 2.0f, 1e-3f);
    EXPECT_NEAR(armCircle->worldCenter().y, 1.0f, 1e-3f);
    EXPECT_NEAR(arm->transform()->position().y, 1.0f, 1e-3f);  // carried through its parent

    // Without its body the arm stays where it is, as a static collider.
    Destroy(body);
    // The arm's attachment is read after a step, once the destruction has been carried out. The
    // query then looks at (2, 1), where the body had carried the arm, not at its starting place.
    Steps(1);
    EXPECT_EQ(armCircle->attachedRigidbody(), nullptr);
    ASSERT_TRUE(armCircle->isLive());
    EXPECT_EQ(Physics2D::OverlapCircle({2, 1}, 0.1f), armCircle);
}

TEST_F(PhysicsWorldTest, StaticColliderFollowsItsTransform) {
    GameObject* post = Object("post", {0, 0});
    auto* circle = Circle(post, 0.5f);
    post->transform()->SetPosition({4, 4, 0});
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapCircle({4, 4}, 0.1f), circle);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f), nullptr);
}

TEST_F(PhysicsWorldTest, StaticColliderFollowsEveryMoveAfterRestingSteps) {
    // Steps where the object stays put skip the placing; any later move, also back to an
    // earlier place, and any turn must still reach the body.
    GameObject* post = Object("post", {0, 0});
    auto* box = post->AddComponent<BoxCollider2D>();
    box->size = {2.0f, 0.2f};
    // The box reaches 1 along its length and 0.1 across. At (4, 4) it covers (4.9, 4) but not (4,
    // 4.5); turned by 90 degrees it covers (4, 4.9) and no longer (4.9, 4). The last row changes
    // only the turn, so comparing positions alone would miss it.
    const struct {
        Vector2 at;
        float turn;  // degrees about z
        Vector2 inside, outside;
    } moves[] = {{{4, 4}, 0, {4.9f, 4}, {4, 4.5f}},
                 {{-3, 1}, 0, {-3.9f, 1}, {4, 4}},
                 {{4, 4}, 0, {4.9f, 4}, {-3, 1}},
                 {{4, 4}, 90, {4, 4.9f}, {4.9f, 4}}};
    for (const auto& m : moves) {
        Steps(3);
        post->transform()->SetPosition({m.at, 0});
        post->transform()->SetRotation(Quaternion::Euler(0, 0, m.turn));
        Steps(1);
        EXPECT_EQ(Physics2D::OverlapCircle(m.inside, 0.05f), box) << m.at.x << ", " << m.at.y << " turned " << m.turn;
        EXPECT_EQ(Physics2D::OverlapCircle(m.outside, 0.05f), nullptr) << m.at.x << ", " << m.at.y << " turned " << m.turn;
    }
}

TEST_F(PhysicsWorldTest, ComponentsSwitchedOnBeforeTheWorldExistsJoinItLater) {
    // Everything up to the new world runs without one: components, a force, a frame and a ray must
    // all be harmless.
    world.reset();
    GameObject* puck = Object("puck", {1, 2});
    auto* rb = puck->AddComponent<Rigidbody2D>();
    auto* circle = puck->AddComponent<CircleCollider2D>();
    puck->AddComponent<CircleCollider2D>();
    ASSERT_EQ(problems.size(), 1u);  // said once, not per component
    EXPECT_NE(problems[0].find("without a physics world"), std::string::npos);
    rb->AddForce({1, 0}, ForceMode2D::Impulse);  // harmless without a world
    EXPECT_EQ(rb->velocity(), Vector2{});
    runtime.Frame(STEP);
    EXPECT_FALSE(Physics2D::Raycast({1, 0}, {0, 1}));

    world.emplace();
    // No step has run yet: the new world takes in the waiting body and both circles as it is made.
    EXPECT_EQ(physics().bodyCount(), 1);
    EXPECT_EQ(physics().colliderCount(), 2);
    EXPECT_EQ(circle->attachedRigidbody(), rb);
    // The two circles coincide, so either may be hit; the object is compared instead of the
    // collider.
    EXPECT_EQ(Physics2D::Raycast({1, 0}, {0, 1}).collider->gameObject(), puck);
}

TEST_F(PhysicsWorldTest, SettingsLastForTheWorldAndResetWithIt) {
    Physics2D::SetGravity({0, -10});
    Physics2D::IgnoreLayerCollision(1, 2);
    Rigidbody2D* falling = Disc("falling", {0, 0});
    Steps(50);
    // One second at -10 gives a speed of -10.
    EXPECT_NEAR(falling->velocity().y, -10.0f, 1e-3f);
    world.reset();
    // With no world at all the settings read as the defaults.
    EXPECT_EQ(Physics2D::gravity(), Vector2{});
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(1, 2));
    EXPECT_TRUE(Physics2D::queriesHitTriggers());
    world.emplace();
}

TEST_F(PhysicsWorldTest, DataSetsTheFieldsAndRejectsBadValues) {
    const ComponentType* type = ComponentRegistry::ProcessWide().Find("Rigidbody2D");
    ASSERT_NE(type, nullptr);
    // The fields set here refer to no object or template, so nothing needs resolving.
    struct NoContext : FieldContext {
        GameObject* ResolveObject(const std::string&) override { return nullptr; }
        const Template* ResolveTemplate(const std::string&) override { return nullptr; }
        bool Validating() const override { return false; }
    } ctx;
    Rigidbody2D rb;
    type->fields.at("bodyType")(rb, "Kinematic", ctx);
    EXPECT_EQ(rb.bodyType, RigidbodyType2D::Kinematic);
    // An enum field takes its name or its number.
    type->fields.at("bodyType")(rb, 2, ctx);
    EXPECT_EQ(rb.bodyType, RigidbodyType2D::Static);
    type->fields.at("mass")(rb, 2.5, ctx);
    EXPECT_FLOAT_EQ(rb.mass, 2.5f);
    EXPECT_THROW(type->fields.at("bodyType")(rb, "Floating", ctx), FieldError);
    // Zero is already refused for a mass.
    EXPECT_THROW(type->fields.at("mass")(rb, 0, ctx), FieldError);
    const ComponentType* circle = ComponentRegistry::ProcessWide().Find("CircleCollider2D");
    ASSERT_NE(circle, nullptr);
    CircleCollider2D c;
    circle->fields.at("isTrigger")(c, true, ctx);
    circle->fields.at("offset")(c, nlohmann::json::array({0.5, -1}), ctx);
    EXPECT_TRUE(c.isTrigger);
    EXPECT_EQ(c.offset, (Vector2{0.5f, -1}));
    EXPECT_THROW(circle->fields.at("radius")(c, -1, ctx), FieldError);
    EXPECT_NE(ComponentRegistry::ProcessWide().Find("BoxCollider2D"), nullptr);
}

}  // namespace
