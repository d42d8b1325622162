/*
 * Drives the breakable parts of the field by what breaks them: merges, raised straight on the
 * shared puck event with a place and a range, and pucks launched at them. The parts react to the
 * event themselves, so the merge tests need no merging pucks. Results are read from removed
 * objects, counted events, scales and layer heights, with frames stepped in between where an
 * effect takes time. The pyramid tests add a stack of layers with a puck on top to the same
 * fixture.
 */
#include <gtest/gtest.h>

#include "../level/LevelFixture.h"
#include "RowName.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/ParticleEmitter.h"
#include "game/field/Destroyable.h"
#include "game/field/HolderObstacle.h"
#include "game/field/IceObstacle.h"
#include "game/field/Pyramid.h"
#include "game/field/PyramidLayerJump.h"
#include "game/field/SphereObstacle.h"
#include "game/field/Wall.h"
#include "game/hubs/IceEvents.h"
#include "game/hubs/PuckEvents.h"

using namespace LevelTesting;

namespace {

class ObstacleTest : public LevelTest {
protected:
    // A merge whose absorbed puck was at `at`, with the merging puck's range.
    void MergeAt(Engine::Vector2 at, float range) { Engine::Shared<PuckEvents>().OnDestruction.Raise(at, range); }
    // Ask this before the next frame: a removed object is freed with its frame. Later checks look
    // the name up with runtime.Find or hold a Ref.
    bool Gone(Engine::GameObject* o) { return o->IsRemoved(); }
};

// The merge happens this far to the side of the block, with this range.
struct ReachCase {
    float distance, range;
    bool breaks;
};

class IceReachTest : public ObstacleTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(IceReachTest, BreaksStrictlyInsideTheMergeRange) {
    const ReachCase c = GetParam();
    Engine::GameObject* ice = Object("Ice", {0, 10});
    ice->AddComponent<IceObstacle>();
    int destroyed = 0;
    // The event must carry the block's own position, not that of the merge. The lambda refers to a
    // local counter, so it is disconnected before the test ends.
    Engine::Connection counting = context.Get<IceEvents>().OnIceDestroy.Connect([&](Engine::Vector2 p) {
        ++destroyed;
        EXPECT_EQ(p, (Engine::Vector2{0, 10}));
    });
    MergeAt({c.distance, 10}, c.range);
    counting.Disconnect();
    EXPECT_EQ(destroyed, c.breaks ? 1 : 0);
    EXPECT_EQ(Gone(ice), c.breaks);
}

// A distance equal to the range does not break, 1.99 against 2 does. The last row shows that a
// block only 0.5 away survives a range of 0.4, so the range comes from the merge.
INSTANTIATE_TEST_SUITE_P(Edge, IceReachTest,
                         ::testing::Values(ReachCase{2.0f, 2.0f, false}, ReachCase{1.99f, 2.0f, true},
                                           ReachCase{0.5f, 0.4f, false}),
                         [](const auto& row) {
                             return "distance_" + RowName(row.param.distance) + "_range_" + RowName(row.param.range);
                         });

TEST_F(ObstacleTest, OneMergeBreaksTwoCountingBlocksAndCountsBoth) {
    for (float x : {-1.0f, 1.0f}) {
        Engine::GameObject* ice = Object("Ice", {x, 5});
        Add<IceObstacle>(ice, [](IceObstacle& i) { i.isSendCounterEvent = true; });
    }
    // Breaks like the other two but does not ask to be counted, which is why three are destroyed
    // and two counted. All three lie 1 unit from the merge, well within its range of 3.
    Object("Plain", {0, 6})->AddComponent<IceObstacle>();
    auto& events = context.Get<IceEvents>();
    EventCounter counted(events.OnDestroyObstacleCounter), slowMo(events.OnIceSlowMo);
    int destroyed = 0;
    Engine::Connection counting = events.OnIceDestroy.Connect([&](Engine::Vector2) { ++destroyed; });
    MergeAt({0, 5}, 3);
    MergeAt({0, 5}, 3);  // same frame: nothing breaks twice
    counting.Disconnect();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(counted.count, 2);
    EXPECT_EQ(slowMo.count, 1);  // once per level
    // One light tick for a broken block, none for the repeated merge.
    EXPECT_EQ(Platform::Haptics::LightCount(), 3);
}

TEST_F(ObstacleTest, BrokenIceEffectOutlivesTheBlockForThreeSeconds) {
    Engine::GameObject* ice = Object("Ice", {0, 0});
    Engine::GameObject* fx = Object("Fx", {0, 0}, ice->transform());
    auto* emitter = Add<Engine::ParticleEmitter>(fx, [](Engine::ParticleEmitter& p) { p.playOnAwake = false; });
    Engine::GameObject* parts = Object("Parts", {0, 0}, ice->transform());
    parts->SetActive(false);
    Add<IceObstacle>(ice, [&](IceObstacle& i) {
        i.particles = emitter;
        i.partsHolder = parts;
    });
    MergeAt({0.5f, 0}, 1);
    Frames(1);
    // The effect and the parts must leave the block's transform, or they would be removed together
    // with it.
    EXPECT_EQ(fx->transform()->parent(), nullptr);
    EXPECT_TRUE(parts->activeSelf());
    EXPECT_EQ(parts->transform()->parent(), nullptr);
    // With the frame before it this makes 2.92 s, just short of three; the next run passes it.
    Run(2.9f);
    EXPECT_FALSE(fx->IsRemoved());
    Run(0.2f);
    // Looked up by name, because the pointer may be dangling once the effect is removed.
    EXPECT_EQ(runtime.Find("Fx"), nullptr);
}

TEST_F(ObstacleTest, HolderBreaksWithinTwoAndAHalfWhateverTheRange) {
    Engine::GameObject* near = Object("Near", {0, 0});
    near->AddComponent<HolderObstacle>();
    Engine::GameObject* far = Object("Far", {10, 0});
    far->AddComponent<HolderObstacle>();
    // 2.4 away breaks the near holder although the range is only 0.1. The next merge is exactly
    // 2.5 from the far one and leaves it whole in spite of a range of 100, so the limit itself
    // does not count.
    MergeAt({2.4f, 0}, 0.1f);
    MergeAt({12.5f, 0}, 100.0f);
    EXPECT_TRUE(Gone(near));
    EXPECT_FALSE(Gone(far));
}

class PyramidTest : public ObstacleTest {
protected:
    // Four layers above each other and a kinematic puck on top.
    void SetUp() override {
        pyramidObject = Object("Pyramid", {0, 10});
        // Kept inactive while it is built, so that the pyramid wakes only when its layers, parts
        // and top puck are in place.
        pyramidObject->SetActive(false);
        pyramid = pyramidObject->AddComponent<Pyramid>();
        for (int i = 0; i < 4; ++i) {
            Engine::GameObject* layer = Object(("L" + std::to_string(i)).c_str(), {0, 10}, pyramidObject->transform());
            layer->AddComponent<PyramidLayerJump>();
            Engine::GameObject* pieces = Object(("P" + std::to_string(i)).c_str(), {0, 10}, pyramidObject->transform());
            // The pieces of a layer stay hidden until that layer breaks. Both lists share one
            // index.
            pieces->SetActive(false);
            pyramid->layers.push_back(layer);
            pyramid->layersParts.push_back(pieces);
        }
        top = Object("Top", {0, 10}, pyramidObject->transform());
        auto* rb = top->AddComponent<Engine::Rigidbody2D>();
        rb->bodyType = Engine::RigidbodyType2D::Kinematic;
        top->AddComponent<PyramidLayerJump>();
        Puck* p = top->AddComponent<Puck>();
        // Set here so that the last break has something to clear when it frees the puck.
        p->isNotSendValueToComboMerger = true;
        pyramid->topPuck = top;
        pyramidObject->SetActive(true);
        Frames(1);
    }
    // A hop goes towards negative z. Ask only for a layer that still stands: a broken one leaves
    // an empty entry in the list.
    float Z(int layer) { return pyramid->layers[static_cast<size_t>(layer)]->transform()->localPosition.z; }

    Engine::GameObject *pyramidObject = nullptr, *top = nullptr;
    Pyramid* pyramid = nullptr;
};

TEST_F(PyramidTest, FirstBreakMakesTheLayersAboveHopInTurn) {
    // One unit from the centre with a range of 0, and it still breaks: the pyramid goes by its own
    // reach.
    MergeAt({0, 11}, 0);
    EXPECT_FALSE(pyramid->layers[0]);
    EXPECT_TRUE(pyramid->layersParts[0]->activeSelf());
    // The checks run 0.1 s apart and one more layer has left the ground at each: layer 1 by 0.06
    // s, layer 2 by 0.16 s, layer 3 by 0.26 s and the top puck by 0.36 s.
    Frames(3);  // 0.06 s
    EXPECT_LT(Z(1), -0.01f);
    EXPECT_FLOAT_EQ(Z(2), 0.0f);
    Run(0.1f);  // 0.16 s
    EXPECT_LT(Z(2), -0.01f);
    EXPECT_FLOAT_EQ(Z(3), 0.0f);
    EXPECT_FLOAT_EQ(top->transform()->localPosition.z, 0.0f);
    Run(0.1f);  // 0.26 s
    EXPECT_LT(Z(3), -0.01f);
    EXPECT_FLOAT_EQ(top->transform()->localPosition.z, 0.0f);
    Run(0.1f);  // 0.36 s
    EXPECT_LT(top->transform()->localPosition.z, -0.01f);
}

TEST_F(PyramidTest, LockAndShrinkingReach) {
    MergeAt({0, 11}, 0);
    Run(0.3f);
    MergeAt({0, 11}, 0);  // within 0.6 s: locked
    EXPECT_TRUE(pyramid->layers[1]);
    // Now 0.7 s after the first break, so the lock is over and only the distance decides.
    Run(0.4f);
    // 2.96 from the centre is just out of reach. A miss does not lock the pyramid, so the merge at
    // 2.9 right after it breaks the layer and takes another 0.05 off the reach.
    MergeAt({0, 12.96f}, 0);  // reach is now 2.95
    EXPECT_TRUE(pyramid->layers[1]);
    MergeAt({0, 12.9f}, 0);
    EXPECT_FALSE(pyramid->layers[1]);
    EXPECT_FLOAT_EQ(pyramid->destroyRange, 2.9f);
}

TEST_F(PyramidTest, FourthBreakReleasesTheTopPuckAndRemovesThePyramid) {
    for (int i = 0; i < 4; ++i) {
        // Stops the test before it would raise a merge on a pyramid that went too early.
        ASSERT_FALSE(pyramidObject->IsRemoved()) << i;
        MergeAt({0, 10}, 0);
        // Longer than the lock of 0.6 s; otherwise the next merge would be ignored and four would
        // not be enough.
        Run(0.7f);
    }
    EXPECT_TRUE(runtime.Find("Pyramid") == nullptr);
    ASSERT_FALSE(top->IsRemoved());
    EXPECT_EQ(top->transform()->parent(), nullptr);
    // The puck was kinematic while it rode on the pyramid and must move freely from here on.
    EXPECT_EQ(top->GetComponent<Engine::Rigidbody2D>()->bodyType, Engine::RigidbodyType2D::Dynamic);
    EXPECT_FALSE(top->GetComponent<Puck>()->isNotSendValueToComboMerger);
}

// A field clear can remove the top puck before the last layer breaks: the break must not reach
// for the colliders that went with it.
TEST_F(PyramidTest, ALastBreakAfterTheTopPuckWasRemovedStillRemovesThePyramid) {
    // Both colliders sit on the top puck's object and go when it goes, while the pyramid still
    // refers to them.
    pyramid->puckOnTopTrigger = top->AddComponent<Engine::CircleCollider2D>();
    pyramid->puckOnTopCollider = top->AddComponent<Engine::CircleCollider2D>();
    Engine::Destroy(top);
    // One frame frees the puck, and the pyramid's reference to it turns empty.
    Frames(1);
    ASSERT_FALSE(pyramid->topPuck);
    for (int i = 0; i < 4; ++i) {
        ASSERT_FALSE(pyramidObject->IsRemoved()) << i;
        MergeAt({0, 10}, 0);
        Run(0.7f);
    }
    EXPECT_TRUE(runtime.Find("Pyramid") == nullptr);
}

struct HitCase {
    float speed;
    bool breaks;
};

class HardHitTest : public ObstacleTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HardHitTest, SphereAndWallBreakOnlyAboveHalfAUnitPerSecond) {
    const HitCase c = GetParam();
    Engine::GameObject* sphere = Object("Sphere", {0, 0});
    Circle(sphere, 0.5f);
    sphere->AddComponent<SphereObstacle>();
    Engine::GameObject* wall = Object("Wall", {10, 0});
    Circle(wall, 0.5f);
    Add<Wall>(wall, [](Wall& w) { w.timeDestroy = 1.0f; });
    // The slow puck also arrives within the first run: the fast one needs about 0.14 s at 0.7, so
    // 0.4 takes about 0.25 s. Its row therefore tests a soft hit and not a miss.
    LaunchedPuck("A", {0, -1.1f}, 2, {0, c.speed});
    LaunchedPuck("B", {10, -1.1f}, 2, {0, c.speed});
    Engine::Ref<Engine::GameObject> sphereAlive(sphere);  // a broken sphere is freed with its frame
    Run(0.5f);
    EXPECT_EQ(!sphereAlive, c.breaks);
    // The wall does not vanish at once but shrinks over timeDestroy, and at 0.5 s a broken one is
    // already well below full size.
    EXPECT_EQ(wall->transform()->localScale.x < 0.9f, c.breaks);
    Run(0.8f);  // the wall's removal is due timeDestroy after the hit, about 1.14 s in
    EXPECT_EQ(runtime.Find("Wall") == nullptr, c.breaks);
}

INSTANTIATE_TEST_SUITE_P(Speed, HardHitTest, ::testing::Values(HitCase{0.4f, false}, HitCase{0.7f, true}),
                         [](const auto& row) { return "speed_" + RowName(row.param.speed); });

TEST_F(ObstacleTest, DestroyableSwallowsAPuckWithoutAMerge) {
    Engine::GameObject* hole = Object("Hole", {0, 0});
    Circle(hole, 1.0f, true);
    hole->AddComponent<Destroyable>();
    EventCounter merges(Engine::Shared<PuckEvents>().OnMerge);
    // Reaches the edge of the trigger within 0.4 s. Had it not been swallowed, it would be out on
    // the other side by the end of the run.
    LaunchedPuck("P", {0, -3}, 4, {0, 5});
    Run(1.0f);
    EXPECT_EQ(runtime.Find("P"), nullptr);
    EXPECT_EQ(merges.count, 0);
}

}  // namespace
