#include "PuckFixture.h"

#include "game/hubs/LevelEvents.h"
#include "game/pucks/MergeLock.h"
#include "game/pucks/PuckMaterial.h"
#include "game/pucks/PuckSizeTable.h"

using namespace PuckTesting;
using Engine::Vector2;

class PuckMerge : public PuckTest {};

TEST_F(PuckMerge, OneMergeRaisesItsEventsInOrderAndTheFirstToldSurvives) {
    Puck* a = MakePuck("A", 8, {0, 0});
    Puck* b = MakePuck("B", 8, {5, 0});
    Steps(1);  // start: both announce themselves
    EXPECT_EQ(events.Count("OnAddValueToSpawner 8"), 2);
    EXPECT_EQ(events.Count("OnCheckValueToComboMerge 8"), 2);
    EXPECT_EQ(puckEvents.OnMerge.SubscriberCount(), 1u);  // the log only
    events.Clear();

    b->transform()->SetPosition({1.1f, 0, 0});  // areas overlap, outlines do not
    Steps(1);
    const std::vector<std::string> expected = {
        "OnExplosion", "OnDestruction", "OnStartCombo", "OnRemoveValueOnSpawner 8", "OnRemoveValueOnSpawner 8",
        "OnAddValueToSpawner 16", "OnWinValueCheck 16", "OnMerge"};
    EXPECT_EQ(events.lines, expected);

    Puck* survivor = a->puckValue == 16 ? a : b;
    Puck* absorbed = survivor == a ? b : a;
    EXPECT_EQ(survivor->puckValue, 16);
    EXPECT_EQ(absorbed->puckValue, 8);
    EXPECT_TRUE(survivor->enabled());
    EXPECT_FALSE(absorbed->enabled());
    EXPECT_TRUE(absorbed->GetComponent<PuckMoveMerger>()->IsMoveToMerge());
    EXPECT_EQ(mergeState.maxValue, 16);
    EXPECT_TRUE(mergeState._isDelayMerge);
    EXPECT_FLOAT_EQ(mergeState.cancelMergeDelayTime, 0.2f);

    // The absorbed puck is gone 0.1 s after its first flight frame.
    Engine::Ref<Engine::GameObject> absorbedObject = absorbed->gameObject();
    Steps(7);
    EXPECT_FALSE(absorbedObject);
    EXPECT_EQ(events.Count("OnMerge"), 1);
    EXPECT_EQ(events.Count("OnWinValueCheck 16"), 1);
}

TEST_F(PuckMerge, RefusedUnlessBothLaunchedEqualAndUnlocked) {
    struct Case {
        const char* name;
        int valueB;
        bool launchedA, launchedB, locked;
    };
    const Case cases[] = {
        {"values differ", 4, true, true, false},
        {"control puck not launched", 8, true, false, false},
        {"this puck not launched", 8, false, true, false},
        {"merge lock on", 8, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Puck* a = MakePuck("A", 8, {0, 0}, {.shooting = c.launchedA});
        Puck* b = MakePuck("B", c.valueB, {10, 0}, {.shooting = c.launchedB});
        Steps(1);
        events.Clear();
        mergeState._isDelayMerge = c.locked;
        a->Merge(a->puckValue, b->puckValue, b);
        b->Merge(b->puckValue, a->puckValue, a);
        EXPECT_TRUE(events.lines.empty());
        EXPECT_EQ(a->puckValue, 8);
        EXPECT_EQ(b->puckValue, c.valueB);
        Engine::Destroy(a->gameObject());
        Engine::Destroy(b->gameObject());
        mergeState._isDelayMerge = false;
        Steps(1);
    }
}

TEST_F(PuckMerge, ThreeEqualPucksTouchingAtOnceMergeOnce) {
    Puck* a = MakePuck("A", 4, {0, 0}, {.magnetism = true});
    Puck* b = MakePuck("B", 4, {1.1f, 0}, {.magnetism = true});
    Puck* c = MakePuck("C", 4, {0.55f, 0.95f}, {.magnetism = true});
    const Engine::Ref<Puck> refs[] = {a, b, c};
    Steps(2);
    EXPECT_EQ(events.Count("OnMerge"), 1);
    // Long after the lock: the third has no equal partner left (the absorbed puck is switched
    // off and gone), so it keeps its value instead of absorbing the absorbed one again.
    Seconds(1.5f);
    EXPECT_EQ(events.Count("OnMerge"), 1);
    int eights = 0, fours = 0;
    for (Engine::Ref<Puck> ref : refs) {
        Puck* p = ref.get();
        if (!p) continue;
        eights += p->puckValue == 8;
        fours += p->puckValue == 4 && p->enabled();
    }
    EXPECT_EQ(eights, 1);
    EXPECT_EQ(fours, 1);
    EXPECT_EQ(events.Count("OnRemoveValueOnSpawner 4"), 2);
}

TEST_F(PuckMerge, OverlappingPairWaitsOutTheLockThenMerges) {
    // A lock left by an earlier merge: the pair overlaps from the start and merges at the first
    // step after the release, because the pull companion restarts the contact every step.
    mergeState._isDelayMerge = true;
    MergeLock::ScheduleRelease(context, 0.3f);
    MakePuck("A", 2, {0, 0}, {.magnetism = true});
    MakePuck("B", 2, {1.1f, 0}, {.magnetism = true});
    Seconds(0.2f);
    EXPECT_EQ(events.Count("OnMerge"), 0);
    Seconds(0.2f);
    EXPECT_EQ(events.Count("OnMerge"), 1);
}

TEST_F(PuckMerge, LockLengthsShrinkWithinAComboAndReturnAfterIt) {
    Engine::GameObject* comboObject = runtime.CreateObject("Combo");
    comboObject->AddComponent<ComboManager>();
    Puck* keeper = MakePuck("Keeper", 1024, {50, 50});  // an enabled puck hears the combo end
    Steps(1);

    int pair = 0;
    auto merge = [&] {
        Puck* a = MakePuck("A" + std::to_string(pair), 2, {20.0f * pair, 0});
        Puck* b = MakePuck("B" + std::to_string(pair), 2, {20.0f * pair + 5, 0});
        ++pair;
        a->Merge(2, 2, b);
        ASSERT_EQ(a->puckValue, 4);
    };
    // Lock of the first merge: 0.5 s.
    merge();
    Seconds(0.48f);
    EXPECT_TRUE(mergeState._isDelayMerge);
    Seconds(0.04f);
    EXPECT_FALSE(mergeState._isDelayMerge);
    // Second merge of the combo: 0.2 s.
    merge();
    Seconds(0.18f);
    EXPECT_TRUE(mergeState._isDelayMerge);
    Seconds(0.04f);
    EXPECT_FALSE(mergeState._isDelayMerge);
    // Third: −0.1 s, released at the next frame.
    merge();
    EXPECT_TRUE(mergeState._isDelayMerge);
    Steps(1);
    EXPECT_FALSE(mergeState._isDelayMerge);
    EXPECT_FLOAT_EQ(mergeState.cancelMergeDelayTime, -0.4f);
    // One second after the last merge the combo ends and the next lock is 0.5 s again.
    Seconds(1.02f);
    EXPECT_FLOAT_EQ(mergeState.cancelMergeDelayTime, 0.5f);
    merge();
    Seconds(0.48f);
    EXPECT_TRUE(mergeState._isDelayMerge);
    Seconds(0.04f);
    EXPECT_FALSE(mergeState._isDelayMerge);
    EXPECT_TRUE(keeper->enabled());
}

TEST_F(PuckMerge, LockReleaseOutlivesTheSurvivingPuck) {
    Puck* a = MakePuck("A", 2, {0, 0});
    Puck* b = MakePuck("B", 2, {5, 0});
    Steps(1);
    a->Merge(2, 2, b);
    ASSERT_TRUE(mergeState._isDelayMerge);
    a->DestroyPuck();  // the field clear removes the survivor mid-lock
    Seconds(0.6f);
    EXPECT_FALSE(mergeState._isDelayMerge);

    Puck* c = MakePuck("C", 2, {0, 10});
    Puck* d = MakePuck("D", 2, {5, 10});
    Steps(1);
    c->Merge(2, 2, d);
    EXPECT_EQ(c->puckValue, 4);
}

TEST_F(PuckMerge, WinCheckOnlyWhenTheMaximumRises) {
    Puck* a = MakePuck("A", 8, {0, 0});
    Puck* b = MakePuck("B", 8, {5, 0});
    Puck* c = MakePuck("C", 4, {0, 10});
    Puck* d = MakePuck("D", 4, {5, 10});
    Steps(1);
    events.Clear();
    a->Merge(8, 8, b);
    mergeState._isDelayMerge = false;
    c->Merge(4, 4, d);  // 8 is not above the maximum of 16
    EXPECT_EQ(events.Count("OnWinValueCheck 16"), 1);
    EXPECT_EQ(events.Count("OnMerge"), 2);
    EXPECT_EQ(events.lines.size(), 15u);
    // The level start clears the maximum and the lock, and the lock length the two merges
    // shortened (no combo end came to restore it: a scene load drops it).
    ASSERT_FLOAT_EQ(mergeState.cancelMergeDelayTime, -0.1f);
    context.Get<LevelEvents>().OnPuckMaxValueClear.Raise();
    EXPECT_EQ(mergeState.maxValue, 0);
    EXPECT_FALSE(mergeState._isDelayMerge);
    EXPECT_FLOAT_EQ(mergeState.cancelMergeDelayTime, PuckMergeState::DEFAULT_MERGE_DELAY);
}

TEST_F(PuckMerge, AMergeOf2048sShows4096AndKeepsTheLargestEntry) {
    Puck* a = MakePuck("A", 2048, {0, 0});
    Puck* b = MakePuck("B", 2048, {5, 0});
    auto* model = a->gameObject();
    auto* material = model->AddComponent<PuckMaterial>();
    material->indexOfSize = 10;
    material->puckMass = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    a->puckMaterial = material;
    Steps(1);
    a->Merge(2048, 2048, b);
    EXPECT_EQ(a->puckValue, 4096);
    EXPECT_EQ(material->CurrentSize(), PuckSizeTable::LocalScaleOf(PuckSizeTable::PuckDefaults()[10]));
    EXPECT_FLOAT_EQ(a->_rigidbody->mass, 11.0f);
}

// The lock's release and the maximum belong to the game that merged: a game that ends with its
// lock on and a maximum of 16 leaves the next one free to merge and to check its first win.
TEST(PuckGames, TheNextGameStartsWithoutTheLastOnesLockAndMaximum) {
    TempFolder folder;
    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE(game);
        Engine::Context context;
        Engine::PhysicsWorld physics;
        Engine::TweenSystem tweens;
        EventLog events(context.Get<PuckEvents>());
        MakePuckIn(context.runtime(), "A", 8, {0, 0});
        MakePuckIn(context.runtime(), "B", 8, {1.1f, 0});
        for (int i = 0; i < 2; ++i) context.runtime().Frame(STEP);
        EXPECT_EQ(events.Count("OnMerge"), 1);
        EXPECT_EQ(events.Count("OnWinValueCheck 16"), 1);
        EXPECT_TRUE(context.Get<PuckMergeState>()._isDelayMerge);  // ends with the lock on
    }
}
