/*
 * Checks which puck comes next and when it is created: from a repeating queue, from a random roll
 * around the smallest value on the field, or from such a roll over values found by rays, and then
 * the switch between these three by layout number. The tests fill a spawner's fields while its
 * object is inactive, then activate it or call its methods directly. Events and simulated time
 * drive the rest, and the names of the created objects show which list index was chosen.
 */
#include "../pucks/PuckFixture.h"

#include "engine/core/Template.h"
#include "game/hubs/FailEvents.h"
#include "game/hubs/Keys.h"
#include "game/launch/AssistantSpawner.h"
#include "game/launch/PuckSpawner.h"
#include "game/launch/RaycastAssistantSpawner.h"
#include "game/launch/SpawnersControl.h"

using namespace PuckTesting;

// Template Tn sits at index n of the list, so a created object's name gives the chosen index
// directly. By the doubling used below, index 0 stands for value 2 and index 10 for 2048.
class SpawnerTest : public PuckTest {
protected:
    SpawnerTest() {
        std::vector<std::string> errors;
        for (int i = 0; i < 11; ++i) {
            templates.push_back(Engine::Template::FromJson({{"name", "T" + std::to_string(i)}}, "t.json", errors));
            list.push_back(templates.back().get());
        }
    }
    // Names of the objects created from the templates, in creation order.
    std::vector<std::string> Created() const {
        std::vector<std::string> names;
        // The tests' other objects must not have names starting with a capital T, or they would be
        // counted as created pucks. Removed objects are skipped.
        for (auto& o : runtime.objects())
            if (!o->IsRemoved() && o->name.size() > 1 && o->name[0] == 'T') names.push_back(o->name);
        return names;
    }
    template <class S>
    S* Spawner(bool enabled = true) {
        Engine::GameObject* o = runtime.CreateObject("Spawner");
        // Inactive before the component is added, so a test can fill in lists and indices before
        // activation starts the spawner with them.
        o->SetActive(false);
        o->transform()->SetPosition({0, -5, 0});
        S* s = o->template AddComponent<S>();
        s->SetEnabled(enabled);
        return s;
    }

    // Owns the templates; the list below holds plain pointers to them. These stay valid as this
    // vector grows, because only the owning pointers move.
    std::vector<std::unique_ptr<Engine::Template>> templates;
    std::vector<const Engine::Template*> list;
};

TEST_F(SpawnerTest, QueueRepeatsFromItsStartIndexOneSecondAfterEachLaunch) {
    auto* queue = Spawner<PuckSpawner>();
    queue->pucksQueue = {list[0], list[1], list[2]};
    // Starting at the last of three entries shows the wrap: T2 comes at the start, then T0 and T1
    // after the two launches.
    queue->queueIndex = 2;
    queue->gameObject()->SetActive(true);
    Steps(1);
    EXPECT_EQ(Created(), std::vector<std::string>({"T2"}));
    launchEvents.OnPuckLaunch.Raise();
    Seconds(0.96f);
    // 0.96 s after the launch there is still just the first puck; the next 0.06 s carries the time
    // past the one-second delay.
    EXPECT_EQ(Created().size(), 1u);
    Seconds(0.06f);
    launchEvents.OnPuckLaunch.Raise();
    Seconds(1.02f);
    EXPECT_EQ(Created(), std::vector<std::string>({"T2", "T0", "T1"}));
    // After game over a launch brings nothing.
    context.Get<FailEvents>().OnGameOver.Raise();
    launchEvents.OnPuckLaunch.Raise();
    Seconds(1.5f);
    EXPECT_EQ(Created().size(), 3u);
}

TEST_F(SpawnerTest, QueueStartIndexByLayout) {
    // The second argument is the index to fall back on: layouts 1 and 20 give back the 3 passed
    // in, while the others get 1 or 4 whatever was passed.
    const std::pair<int, int> cases[] = {{4, 1}, {5, 4}, {15, 1}, {16, 4}, {17, 4}, {18, 4}, {1, 3}, {20, 3}};
    for (auto [layout, index] : cases) EXPECT_EQ(PuckSpawner::StartQueueIndex(layout, 3), index) << layout;
}

TEST_F(SpawnerTest, AssistantChoiceTable) {
    auto* a = Spawner<AssistantSpawner>();
    struct Case {
        int i, r;
        bool donuts;
        int index;
    };
    // For i = 2 the roll's bands are 0-40, 41-70, 71-85, 86-95 and 96-100, tested at their edges.
    // On a torus level the 71-85 band gives 8 instead of 1, and a roll of 90 still gives 4.
    const Case cases[] = {
        {2, 0, false, 2},   {2, 40, false, 2},  {2, 41, false, 3}, {2, 70, false, 3}, {2, 71, false, 1},
        {2, 85, false, 1},  {2, 86, false, 4},  {2, 95, false, 4}, {2, 96, false, 5}, {2, 100, false, 5},
        {2, 71, true, 8},   {2, 85, true, 8},   {2, 90, true, 4},
    };
    for (const Case& c : cases) {
        a->isDonutsLevel = c.donuts;
        EXPECT_EQ(a->IndexForRoll(c.i, c.r), c.index) << c.r << (c.donuts ? " torus level" : "");
    }
    auto* b = Spawner<RaycastAssistantSpawner>();
    b->isDonutsLevel = true;
    EXPECT_EQ(b->IndexForRoll(2, 80), 1);  // no torus row for the ray-cast variant
    EXPECT_EQ(b->IndexForRoll(2, 90), 4);
}

TEST_F(SpawnerTest, AssistantCreatesNearTheSmallestValueWithTheRunsDraw) {
    struct Case {
        std::vector<int> values;
        int previousIndex;
        uint64_t seed;
    };
    const Case cases[] = {
        {{8, 4, 4, 2}, 0, 1}, {{8, 4, 4, 2}, 0, 2}, {{16, 16}, 0, 3}, {{16, 16}, 0, 4}, {{16, 16}, 0, 5},
        {{6, 100}, 2, 6},  // no power of two: the previous index stands
    };
    for (const Case& c : cases) {
        auto* a = Spawner<AssistantSpawner>();
        a->pucksPrefabList = list;
        a->puckValuesOnField = c.values;
        a->indexOfvalue = c.previousIndex;
        // The same draw the spawner will make.
        Engine::Random::Seed(c.seed);
        // Must stay the same call as the spawner's first draw, with the same bounds. Seeding again
        // below rewinds the generator, so nothing may draw between that and FindMinValue.
        const int r = Engine::Random::Range(0, 101);
        Engine::Random::Seed(c.seed);
        a->FindMinValue();
        int smallest = c.values[0];
        for (int v : c.values) smallest = std::min(smallest, v);
        int i = c.previousIndex;
        // Turns the smallest value into its index by doubling from 2: 16 gives 3. A value such as
        // 6 matches no step, so i keeps the previous index, 2.
        for (int k = 0, v = 2; k < 11; ++k, v *= 2)
            if (v == smallest) i = k;
        // The roll can step outside the range near its ends, so the expected index is held to 0 to
        // 4, as the spawner does off torus levels.
        const int expected = std::clamp(a->IndexForRoll(i, r), 0, 4);
        ASSERT_FALSE(Created().empty());
        EXPECT_EQ(Created().back(), "T" + std::to_string(expected)) << "roll " << r;
        if (c.values[0] == 8) {
            // minIndex is the position of the smallest value in the field list, not its template
            // index: in 8, 4, 4, 2 the 2 stands at position 3, while its template index is 0.
            EXPECT_EQ(a->minIndex, 3);
        }
        Engine::Destroy(a->gameObject());
    }
}

TEST_F(SpawnerTest, AssistantCreateClampsToItsRange) {
    auto* a = Spawner<AssistantSpawner>();
    a->pucksPrefabList = list;
    a->gameObject()->SetActive(true);  // created: maxIndex 4; started: first puck
    const std::pair<int, const char*> cases[] = {{-1, "T0"}, {3, "T3"}, {6, "T4"}};
    for (auto [index, name] : cases) {
        a->CreatePuck(index);
        EXPECT_EQ(Created().back(), name) << index;
    }
    // The torus flag lifts the limit of 4, so index 8 is now taken as it is.
    a->isDonutsLevel = true;
    a->CreatePuck(8);
    EXPECT_EQ(Created().back(), "T8");
    a->CreatePuck(13);  // beyond the list: the largest template
    EXPECT_EQ(Created().back(), "T10");
}

TEST_F(SpawnerTest, AssistantLearnsValuesOnlyWhileEnabled) {
    auto* a = Spawner<AssistantSpawner>(false);
    a->pucksPrefabList = list;
    a->gameObject()->SetActive(true);
    // Raised while the spawner is disabled, so this 2 must not appear in the list at the end.
    puckEvents.OnAddValueToSpawner.Raise(2);
    a->SetEnabled(true);
    puckEvents.OnAddValueToSpawner.Raise(8);
    puckEvents.OnAddValueToSpawner.Raise(4);
    puckEvents.OnAddValueToSpawner.Raise(4);
    // Removing takes out one copy: of the two 4s one remains, and the order of the rest is kept.
    puckEvents.OnRemoveValueOnSpawner.Raise(4);
    puckEvents.OnRemoveValueOnSpawner.Raise(32);  // never heard of: no change
    EXPECT_EQ(a->puckValuesOnField, std::vector<int>({8, 4}));
}

TEST_F(SpawnerTest, RaycastSpawnerReadsTheValuesItsRaysHit) {
    auto* b = Spawner<RaycastAssistantSpawner>();
    b->pucksPrefabList = list;
    // The mask has the bit of layer 8 set, the layer given to the two pucks that the rays should
    // find.
    b->puckLayer = 1 << 8;
    MakePuck("P16", 16, {-3, 0})->gameObject()->layer = 8;
    MakePuck("P4", 4, {3, 0})->gameObject()->layer = 8;
    MakePuck("Hidden2", 2, {0, 3});  // not on the puck layer
    for (Engine::Vector2 at : {Engine::Vector2{-6, 5}, Engine::Vector2{6, 5}, Engine::Vector2{0, 10}}) {
        Engine::GameObject* point = runtime.CreateObject("Point");
        point->transform()->SetPosition({at, 0});
        b->raycastPositions.push_back(point);
    }
    b->gameObject()->SetActive(true);
    Steps(2);
    b->FindPucks();
    EXPECT_EQ(b->puckValuesOnField, std::vector<int>({16, 4}));
    // The smallest value found is 4, which has index 1. Had the 2 off the layer been counted, the
    // index would be 0.
    EXPECT_EQ(b->indexOfvalue, 1);
}

TEST_F(SpawnerTest, SwitchVariantByLayout) {
    using V = SpawnersControl::Variant;
    for (int layout = 1; layout <= 33; ++layout) {
        // Layouts 2, 5, 8, 11, 14 and 17 use B; 3, 6, 9, 12, 15 and 18 use A. Layout 20 also
        // leaves remainder 2 but lies past 18, so it stays with the queue.
        const V expected = (layout >= 2 && layout <= 18 && layout % 3 == 2)   ? V::B
                           : (layout >= 3 && layout <= 18 && layout % 3 == 0) ? V::A
                                                                              : V::Queue;
        EXPECT_EQ(SpawnersControl::VariantFor(layout), expected) << layout;
    }
}

TEST_F(SpawnerTest, SwitchHappensInTheFirstWindowAfterThirtySeconds) {
    // 17 is a layout that changes to variant B; 20 keeps the queue, so the same timing must change
    // nothing there.
    for (int layout : {17, 20}) {
        SCOPED_TRACE(layout);
        Engine::Prefs::SetInt(Keys::Level, layout);
        Engine::GameObject* o = runtime.CreateObject("Spawners");
        o->SetActive(false);
        auto* queue = o->AddComponent<PuckSpawner>();
        queue->pucksQueue = {list[0]};
        // All three spawners start disabled, so the queue found enabled after the first step was
        // turned on by the control.
        queue->SetEnabled(false);
        auto* a = o->AddComponent<AssistantSpawner>();
        a->pucksPrefabList = list;
        a->SetEnabled(false);
        auto* b = o->AddComponent<RaycastAssistantSpawner>();
        b->pucksPrefabList = list;
        b->SetEnabled(false);
        auto* control = o->AddComponent<SpawnersControl>();
        control->variantQueue = queue;
        control->variantA = a;
        control->variantB = b;
        o->SetActive(true);
        Steps(1);
        EXPECT_TRUE(queue->enabled());

        // A launch at 29 s: its window opens at 29.9 s, before the countdown ends.
        Seconds(29.0f);
        launchEvents.OnCheckToChangeSpawner.Raise();
        Seconds(0.95f);
        launchEvents.OnPuckOnField.Raise();  // the next puck started: window closed
        Seconds(1.0f);
        EXPECT_TRUE(queue->enabled());
        // The next launch's window, after 30 s.
        launchEvents.OnCheckToChangeSpawner.Raise();
        // Just past the 0.9 s at which the window opens, now with the thirty seconds over.
        Seconds(0.96f);
        EXPECT_EQ(queue->enabled(), layout == 20);
        EXPECT_EQ(b->enabled(), layout == 17);
        EXPECT_FALSE(a->enabled());
        // After a switch the control turns itself off; with layout 20 it stays on.
        EXPECT_EQ(control->enabled(), layout == 20);
        Engine::Destroy(o);
        // Lets the removal finish before the next layout's spawners are built, as both rounds
        // share the same launch events.
        Steps(1);
    }
}
