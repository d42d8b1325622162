#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/core/Ref.h"
#include "game/hubs/FailEvents.h"
#include "game/level/ClearField.h"
#include "game/level/FailChecker.h"
#include "game/level/FailController.h"
#include "game/pucks/PuckMagnetism.h"
#include "game/pucks/PuckMergeState.h"

using namespace LevelTesting;

namespace {

class ClearFieldTest : public LevelTest {
protected:
    ClearFieldTest() {
        warningArea = Object("Warning");
        sensors = Object("Sensors");
        Engine::GameObject* sensor = Object("S0", {0, -40}, sensors->transform());
        controller = Add<FailController>(Object("FailControl"), [&](FailController& fc) {
            fc.isClose.push_back(sensor->AddComponent<FailChecker>());
            fc.warningArea = warningArea;
        });
        clear = Add<ClearField>(Object("Layout"), [&](ClearField& c) {
            c.raycastObject = sensors;
            c.failController = controller;
        });
    }
    // Pucks far enough apart that none touches another on its own.
    std::vector<Puck*> Field(const std::vector<int>& values) {
        std::vector<Puck*> out;
        for (size_t i = 0; i < values.size(); ++i)
            out.push_back(LaunchedPuck(("P" + std::to_string(i)).c_str(), {-9.0f + 3.0f * float(i), 10}, values[i]));
        return out;
    }
    // A launched puck with its merge area (radius 0.55), as the templates make them.
    Puck* MergingPuck(const char* name, Engine::Vector2 at, int value) {
        Puck* p = LaunchedPuck(name, at, value);
        p->triggerCollider = Circle(p->gameObject(), 0.55f, true);
        return p;
    }
    // The top pull of a puck, as a field clear changes it.
    PuckMagnetism* Pull(Puck* p) {
        return Add<PuckMagnetism>(p->gameObject(), [&](PuckMagnetism& m) { m.rigidbody = p->_rigidbody; });
    }
    // Sent to merge: 0.6 s after the decision its solid outline is off.
    static bool SentToMerge(const Puck* p) { return !p->collider->enabled(); }
    // Removed objects are freed at the end of their frame: watch them through references.
    static bool Gone(const Engine::Ref<Engine::GameObject>& o) { return !o; }

    Engine::GameObject *warningArea = nullptr, *sensors = nullptr;
    FailController* controller = nullptr;
    ClearField* clear = nullptr;
};

TEST_F(ClearFieldTest, LoneValuesGoFirstTwoOfAGroupMergeTheRestAndBigValuesStay) {
    const std::vector<Puck*> p = Field({2, 4, 4, 8, 8, 8, 1024});
    const Engine::Ref<Engine::GameObject> two = p[0]->gameObject();
    clear->StartToClear();
    Run(ClearField::DECIDE_DELAY + Puck::SHRINK_DELAY + 0.05f);

    EXPECT_TRUE(Gone(two)) << "the only 2";
    for (size_t i : {1u, 2u, 3u, 4u}) {
        EXPECT_FALSE(p[i]->gameObject()->IsRemoved()) << i;
        EXPECT_TRUE(SentToMerge(p[i])) << i;
    }
    for (size_t i : {5u, 6u}) {
        EXPECT_FALSE(p[i]->gameObject()->IsRemoved()) << i;
        EXPECT_FALSE(SentToMerge(p[i])) << "the third 8 and the 1024 stay as they are, " << i;
    }
}

// Their solid outlines off, the two of a pair used to drift apart (or out through the top wall)
// and never meet: now they fly together and merge, and the rest stay where they are.
TEST_F(ClearFieldTest, APairFliesTogetherAndMerges) {
    std::vector<Puck*> p;
    const Engine::Vector2 at[] = {{-4, 12}, {3, 21}, {0, 6}};
    for (int i = 0; i < 3; ++i) {
        p.push_back(LaunchedPuck(("P" + std::to_string(i)).c_str(), at[i], i < 2 ? 8 : 1024));
        p.back()->triggerCollider = Circle(p.back()->gameObject(), 0.55f, true);
    }
    Frames(10);  // the merge lock of the level start is off
    clear->StartToClear();
    Run(3.0f);
    // The absorbed puck's component is off (its flight and removal are the merger's, not here).
    ASSERT_NE(p[0]->enabled(), p[1]->enabled()) << "one of the pair absorbed the other";
    Puck* survivor = p[0]->enabled() ? p[0] : p[1];
    EXPECT_EQ(survivor->PuckValue(), 16);
    const Engine::Vector2 where = survivor->transform()->position().XY();
    EXPECT_NEAR(where.x, -0.5f, 0.6f) << "they met halfway";
    EXPECT_NEAR(where.y, 16.5f, 0.6f);
    EXPECT_TRUE(survivor->collider->enabled()) << "solid again after its merge";
    EXPECT_EQ(p[2]->transform()->position().XY(), at[2]) << "a 1024 is left alone";
}

// Pairs decided together meet in the same step: the first merge's lock refused the second,
// whose contact then never began again, and it stayed stacked unmerged.
TEST_F(ClearFieldTest, PairsThatMeetDuringAMergeLockMergeWhenItEnds) {
    Puck* fours[] = {MergingPuck("A4", {-4, 8}, 4), MergingPuck("B4", {-4, 16}, 4)};
    Puck* sixteens[] = {MergingPuck("A16", {4, 8}, 16), MergingPuck("B16", {4, 16}, 16)};
    Frames(10);
    clear->StartToClear();
    Run(3.0f);
    EXPECT_EQ(context.Get<PuckMergeState>().maxValue, 32);
    EXPECT_NE(fours[0]->enabled(), fours[1]->enabled()) << "the 4s merged";
    EXPECT_NE(sixteens[0]->enabled(), sixteens[1]->enabled()) << "the 16s merged";
}

// A puck leaves its pair before or after the shrink, in each of the ways it can: the clear is
// over for the one left behind. It keeps its solid outline (or gets it back) and the strong
// pull ends, so it stays where it is instead of rising through the top wall.
struct BreakUpCase {
    const char* name;
    float at;  // seconds after the press
    enum { MergedElsewhere, Absorbed, Removed, SwitchedOff } how;
};

class ClearPairBreakUpTest : public ClearFieldTest, public ::testing::WithParamInterface<BreakUpCase> {};

TEST_P(ClearPairBreakUpTest, TheOneLeftBehindStaysSolidAndInPlace) {
    const BreakUpCase c = GetParam();
    Puck* stays = MergingPuck("Stays", {-3, 12}, 8);
    PuckMagnetism* pull = Pull(stays);
    Puck* leaves = MergingPuck("Leaves", {3, 20}, 8);
    Puck* other = MergingPuck("Other", {3, 4}, 8);  // a third 8, not paired
    Frames(10);
    clear->StartToClear();
    Run(c.at);
    switch (c.how) {
        case BreakUpCase::MergedElsewhere: leaves->Merge(8, 8, other); break;
        case BreakUpCase::Absorbed: other->Merge(8, 8, leaves); break;
        case BreakUpCase::Removed: Engine::Destroy(leaves->gameObject()); break;
        case BreakUpCase::SwitchedOff: leaves->SetEnabled(false); break;  // as every puck at the win
    }
    Run(ClearField::DECIDE_DELAY + Puck::SHRINK_DELAY + 2.0f - c.at);
    EXPECT_TRUE(stays->collider->enabled());
    EXPECT_FALSE(stays->IsShrunkForClear());
    EXPECT_FLOAT_EQ(stays->triggerCollider->radius, 0.55f);
    EXPECT_LT(pull->topForce, PuckMagnetism::CLEAR_FORCE) << "the 6 s pull ended with the pair";
    const Engine::Vector2 where = stays->transform()->position().XY();
    EXPECT_NEAR(where.x, -3, 0.5f) << "at most a step of its flight";
    EXPECT_NEAR(where.y, 12, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ClearPairBreakUpTest,
    ::testing::Values(BreakUpCase{"MergedBeforeTheShrink", 0.3f, BreakUpCase::MergedElsewhere},
                      BreakUpCase{"AbsorbedBeforeTheShrink", 0.3f, BreakUpCase::Absorbed},
                      BreakUpCase{"RemovedBeforeTheShrink", 0.3f, BreakUpCase::Removed},
                      BreakUpCase{"MergedAfterTheShrink", 0.72f, BreakUpCase::MergedElsewhere},
                      BreakUpCase{"RemovedAfterTheShrink", 0.72f, BreakUpCase::Removed},
                      BreakUpCase{"SwitchedOffAfterTheShrink", 0.72f, BreakUpCase::SwitchedOff}),
    [](const auto& param) { return std::string(param.param.name); });

// A pyramid holds its top puck kinematic with both circles off: it is not in play, so the
// field's only 4 is the lone value, and the top puck stays on its pyramid.
TEST_F(ClearFieldTest, APuckHeldOnAPyramidTakesNoPart) {
    Puck* top = MergingPuck("TopPuck", {0, 18}, 4);
    top->_rigidbody->SetBodyType(Engine::RigidbodyType2D::Kinematic);
    top->collider->SetEnabled(false);
    top->triggerCollider->SetEnabled(false);
    const Engine::Ref<Engine::GameObject> four = MergingPuck("Four", {-3, 10}, 4)->gameObject();
    Frames(10);
    clear->StartToClear();
    Run(ClearField::DECIDE_DELAY + Puck::SHRINK_DELAY + 1.0f);
    EXPECT_TRUE(Gone(four)) << "the field's only 4";
    EXPECT_FALSE(top->IsShrunkForClear());
    EXPECT_EQ(top->transform()->position().XY(), (Engine::Vector2{0, 18}));
}

TEST_F(ClearFieldTest, SensorsAreOffForFiveSecondsAfterTheDecisionEvenWhenNothingIsCleared) {
    const std::vector<Puck*> p = Field({1024, 2048});
    context.Get<FailEvents>().OnAddChecker.Raise(controller->isClose[0]->gameObject());
    warningArea->SetActive(true);
    clear->StartToClear();

    EXPECT_TRUE(controller->container.empty());
    EXPECT_FALSE(warningArea->activeSelf());
    EXPECT_FALSE(sensors->activeSelf());
    Run(ClearField::DECIDE_DELAY + ClearField::SENSORS_OFF_TIME - 0.05f);
    EXPECT_FALSE(sensors->activeSelf()) << "still within 5.1 s";
    Run(0.1f);
    EXPECT_TRUE(sensors->activeSelf());
    for (const Puck* puck : p) EXPECT_FALSE(puck->gameObject()->IsRemoved() || SentToMerge(puck));
}

TEST_F(ClearFieldTest, EachClearWorksOnlyOnThePucksGatheredForIt) {
    const std::vector<Puck*> p = Field({16, 16});
    clear->StartToClear();
    Run(ClearField::DECIDE_DELAY + 0.02f);
    EXPECT_TRUE(clear->pucks16x.empty());
    // A second clear after the first pair is gone from the field sees only the newcomer.
    Engine::Destroy(p[0]->gameObject());
    Engine::Destroy(p[1]->gameObject());
    Frames(1);
    const Engine::Ref<Engine::GameObject> lone = LaunchedPuck("Lone", {0, 15}, 16)->gameObject();
    clear->StartToClear();
    Run(ClearField::DECIDE_DELAY + 0.02f);
    EXPECT_TRUE(Gone(lone));
}

}  // namespace
