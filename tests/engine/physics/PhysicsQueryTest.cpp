/*
 * Casts rays and overlap circles at a fixed row of three static colliders and checks which one is
 * found and where. SetUp rebuilds the row for each test, and the queries run straight after it
 * without a step, so colliders must be findable as soon as their objects are active. Seen from the
 * origin, the near edges lie at y 1.5, 3.5 and 5.5, and most expected distances follow from these.
 */
#include "PhysicsFixture.h"

using namespace Engine;
using namespace PhysicsTesting;

namespace {

class PhysicsQueryTest : public PhysicsTest {
protected:
    // A row of static targets along +y from the origin: a solid box on layer 3 at y 2,
    // a trigger circle on layer 5 at y 4, a solid circle on layer 0 at y 6.
    void SetUp() override {
        box = Make<BoxCollider2D>("box", {0, 2}, 3, false);
        box->size = {2, 1};
        // Keeps the default radius; the expected hit at 3.5 depends on that being 0.5.
        trigger = Make<CircleCollider2D>("trigger", {0, 4}, 5, true);
        circle = Make<CircleCollider2D>("circle", {0, 6}, 0, false);
        circle->radius = 0.5f;
        // Make leaves its objects inactive, so size and radius are final by the time the shapes
        // enter the world here.
        for (GameObject* o : {box->gameObject(), trigger->gameObject(), circle->gameObject()}) o->SetActive(true);
    }
    template <class C>
    C* Make(const char* name, Vector2 at, int layer, bool isTrigger) {
        GameObject* o = Object(name, at);
        o->layer = layer;
        o->SetActive(false);
        auto* c = o->AddComponent<C>();
        c->isTrigger = isTrigger;
        return c;
    }
    BoxCollider2D* box = nullptr;
    CircleCollider2D* trigger = nullptr;
    CircleCollider2D* circle = nullptr;
};

// A hitDistance of 0 stands for a ray that starts inside the collider.
struct RayCase {
    const char* name;
    Vector2 origin, direction;
    float distance;
    int mask;
    const char* expected;  // object hit, or nullptr
    float hitDistance;
};

TEST_F(PhysicsQueryTest, RaycastFindsTheNearestColliderOnTheMaskedLayers) {
    const RayCase cases[] = {
        {"nearest first", {0, 0}, {0, 1}, Physics2D::Infinity, Physics2D::AllLayers, "box", 1.5f},
        {"direction need not be unit", {0, 0}, {0, 10}, 100.0f, Physics2D::AllLayers, "box", 1.5f},
        {"mask skips the box", {0, 0}, {0, 1}, Physics2D::Infinity, ~(1 << 3), "trigger", 3.5f},
        {"only layer 0", {0, 0}, {0, 1}, Physics2D::Infinity, 1 << 0, "circle", 5.5f},
        {"too short", {0, 0}, {0, 1}, 1.4f, Physics2D::AllLayers, nullptr, 0},
        {"wrong way", {0, 0}, {0, -1}, Physics2D::Infinity, Physics2D::AllLayers, nullptr, 0},
        {"starts inside the box", {0.5f, 2.2f}, {0, 1}, 10.0f, Physics2D::AllLayers, "box", 0.0f},
        {"starts inside, masked out", {0, 6}, {0, -1}, 10.0f, 1 << 3, "box", 3.5f},
        {"inside with no direction", {0, 6.2f}, {0, 0}, 0.0f, Physics2D::AllLayers, "circle", 0.0f},
        {"no direction outside", {3, 3}, {0, 0}, 5.0f, Physics2D::AllLayers, nullptr, 0},
        {"empty mask", {0, 0}, {0, 1}, Physics2D::Infinity, 0, nullptr, 0},
    };
    // Bit n of the mask admits layer n. In the masked-out case the ray starts inside the circle at
    // y 6, but only layer 3 counts, so it goes down to the box top at 2.5: 6 - 2.5 = 3.5.
    for (const RayCase& c : cases) {
        RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit) << c.name;
            continue;
        }
        // Stops the test on a miss, because the next line reads through hit.collider.
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit.collider->gameObject()->name, c.expected) << c.name;
        EXPECT_NEAR(hit.distance, c.hitDistance, 1e-3f) << c.name;
        if (c.hitDistance == 0.0f) {
            // A ray that starts inside has crossed no edge, so its start is reported as the point,
            // exactly and without tolerance.
            EXPECT_EQ(hit.point, c.origin) << c.name;
        }
    }
}

TEST_F(PhysicsQueryTest, RaycastReportsPointNormalAndFraction) {
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {0, 1}, 3.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-4f);
    // The fraction is relative to the length asked for: 1.5 / 3 = 0.5.
    EXPECT_NEAR(hit.fraction, 0.5f, 1e-4f);
}

TEST_F(PhysicsQueryTest, TriggersAreHitOnlyWhileQueriesHitTriggers) {
    const int notBox = ~(1 << 3);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 1}, 100, notBox).collider, trigger);
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 1}, 100, notBox).collider, circle);
    // The ray starts at the trigger's centre. Were the trigger counted, the distance would be 0;
    // instead the circle's edge is 5.5 - 4 = 1.5 away.
    EXPECT_EQ(Physics2D::Raycast({0, 4}, {0, 1}, 100, notBox).distance, 1.5f);  // not "inside"
    EXPECT_EQ(Physics2D::OverlapCircle({0, 4}, 0.2f), nullptr);
    Physics2D::SetQueriesHitTriggers(true);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 4}, 0.2f), trigger);
}

TEST_F(PhysicsQueryTest, OverlapCircleAllAppendsEveryOverlappingCollider) {
    std::vector<Collider2D*> found{nullptr};  // appended to, not replaced
    // The query spans y 1.8..4.2, which leaves out the circle starting at 5.5. The result counts
    // only what was added, not the whole vector.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 3}, 1.2f, found), 2);  // box edge at 2.5, trigger
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], nullptr);
    // Either order is accepted, since the order of the results is not part of what is checked.
    EXPECT_TRUE((found[1] == box && found[2] == trigger) || (found[1] == trigger && found[2] == box));
    found.clear();
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 3}, 1.2f, found, 1 << 5), 1);
    EXPECT_EQ(Physics2D::OverlapCircleAll({5, 5}, 1.0f, found), 0);
    // A negative radius finds nothing, though a radius of 1.2 at the same spot finds two.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 3}, -1.0f, found), 0);
}

TEST_F(PhysicsQueryTest, RemovedObjectsAreGoneForQueriesAtOnce) {
    Destroy(box->gameObject());
    // Asked before any frame has run: the destroyed box is already skipped, and the answer must
    // stay the same once the frame below has removed it.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 1}).collider, trigger);
    Steps(1);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 1}).collider, trigger);
}

}  // namespace
