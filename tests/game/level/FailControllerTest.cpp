/*
 * Runs a fail controller against a row of sensors, first with made-up reports and then with real
 * ray hits. Where the sensors are kept inactive, the tests raise the add and remove events
 * themselves, so the controller's set holds just what they say; a timed check then compares its
 * size with two thresholds and with the number of sensors. Where the sensors are live, they step
 * beside static boxes and the tests count what they tell. The event hub in the fixture's context
 * carries the reports from sensor to controller in both cases.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "RowName.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/hubs/FailEvents.h"
#include "game/level/FailChecker.h"
#include "game/level/FailController.h"

using namespace LevelTesting;

namespace {

class FailControllerTest : public LevelTest {
protected:
    // Sensors that are not `live` take no steps: the test reports for them.
    FailController* Controller(int sensors, float warning, float critical, bool live = false) {
        // Both screens start off, so finding one active later shows that the controller switched
        // it on.
        warningArea = Object("Warning");
        warningArea->SetActive(false);
        modal = Object("Modal");
        modal->SetActive(false);
        holder = Object("Sensors");
        // The holder's state is set before any sensor exists under it, so with `live` false no
        // sensor takes even a first step.
        holder->SetActive(live);
        Engine::GameObject* o = Object("FailControl");
        return Add<FailController>(o, [&](FailController& fc) {
            for (int i = 0; i < sensors; ++i) {
                // Sensors stand 3 apart, at x = 0, 3, 6 and so on, so a narrow box above one is
                // out of reach of the others.
                Engine::GameObject* s = Object(("S" + std::to_string(i)).c_str(), {float(i) * 3, -40}, holder->transform());
                fc.isClose.push_back(s->AddComponent<FailChecker>());
            }
            fc.warningArea = warningArea;
            fc.modalScreen = modal;
            fc.warningValue = warning;
            fc.criticalValue = critical;
        });
    }
    // Calls overlap instead of adding up: 3 and then 4 leaves 4 sensors in the set, not 7, because
    // a sensor is held once.
    void Report(FailController& fc, int n) {
        for (int i = 0; i < n; ++i) context.Get<FailEvents>().OnAddChecker.Raise(fc.isClose[static_cast<size_t>(i)]->gameObject());
    }

    Engine::GameObject *warningArea = nullptr, *modal = nullptr, *holder = nullptr;
};

// With 5 sensors, a warning value of 2 and a critical value of 3, three reports pass the warning
// (3 > 2) but not the critical value, four pass both (4 > 3), and five equal the number of
// sensors, which is game over.
TEST_F(FailControllerTest, FiveSensorExample) {
    FailController* fc = Controller(5, 2, 3);
    auto& events = context.Get<FailEvents>();
    EventCounter shown(events.OnShowModalScreen), hidden(events.OnHideModalScreen), over(events.OnGameOver);
    Report(*fc, 3);
    Run(0.06f);
    EXPECT_TRUE(warningArea->activeSelf());
    EXPECT_FALSE(modal->activeSelf());
    Report(*fc, 4);
    Run(0.06f);
    EXPECT_TRUE(modal->activeSelf());
    EXPECT_EQ(shown.count, 1);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(over.count, 0);
    Run(0.5f);  // frozen: no further checks
    EXPECT_EQ(shown.count, 1);
    // Time has to run again before another check can happen. The call also doubles the critical
    // value from 3 to 6, which five sensors can't exceed, so the last check brings game over
    // without the modal screen.
    fc->TimeNormalize();
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(modal->activeSelf());
    EXPECT_FLOAT_EQ(fc->criticalValue, 6.0f);
    EXPECT_EQ(hidden.count, 1);
    Report(*fc, 5);
    Run(0.06f);
    EXPECT_EQ(over.count, 1);
    EXPECT_EQ(shown.count, 1);  // the modal screen does not come back
    Run(1.0f);                  // every sensor still reports: game over stays fired once
    EXPECT_EQ(over.count, 1);
}

// No frame runs here: the set changes inside the event call itself. The second report adds
// nothing, so one removal is enough to empty the set.
TEST_F(FailControllerTest, SensorsCountOnceAndLeaveWhenTheyStopReporting) {
    FailController* fc = Controller(3, 25, 30);
    Engine::GameObject* s0 = fc->isClose[0]->gameObject();
    auto& events = context.Get<FailEvents>();
    events.OnAddChecker.Raise(s0);
    events.OnAddChecker.Raise(s0);
    EXPECT_EQ(fc->container.size(), 1u);
    events.OnRemoveChecker.Raise(s0);
    EXPECT_TRUE(fc->container.empty());
}

// Three of four sensors exceed the warning value of 1 without being all of them, so the warning
// shows and game over stays out of the test.
TEST_F(FailControllerTest, ClearingEmptiesTheSetAndHidesTheWarning) {
    FailController* fc = Controller(4, 1, 30);
    Report(*fc, 3);
    Run(0.06f);
    ASSERT_TRUE(warningArea->activeSelf());
    fc->ClearAllCheckers();
    EXPECT_TRUE(fc->container.empty());
    EXPECT_FALSE(warningArea->activeSelf());
}

// Game over means that as many sensors report as there are, and with an empty list 0 equals 0.
TEST_F(FailControllerTest, NoSensorsMeansGameOverAtTheFirstCheck) {
    EventCounter over(context.Get<FailEvents>().OnGameOver);
    Controller(0, 25, 30);
    Run(0.2f);
    EXPECT_EQ(over.count, 1);
}

// The sensor at (0, 0) casts up; a static box's lower edge sits `gap` above it.
struct SensorCase {
    float gap;
    bool horizontal;
    bool before;  // state before the step
    bool after;
};

class FailCheckerTest : public LevelTest, public ::testing::WithParamInterface<SensorCase> {};

// The box is 1 wide, so a centre at gap + 0.5 puts its near edge exactly `gap` from the sensor:
// for 1.5 the centre is at 2.0. The earlier state is planted in the sensor, and a single step
// decides the new one.
TEST_P(FailCheckerTest, ReportsHitsWithinReach) {
    const SensorCase c = GetParam();
    Engine::GameObject* box = Object("Box", c.horizontal ? Engine::Vector2{c.gap + 0.5f, 0} : Engine::Vector2{0, c.gap + 0.5f});
    Add<Engine::BoxCollider2D>(box, [](Engine::BoxCollider2D& b) { b.size = {1, 1}; });
    Engine::GameObject* sensor = Object("Sensor");
    FailChecker* fc = Add<FailChecker>(sensor, [&](FailChecker& f) {
        f.isHorizontalHit = c.horizontal;
        f.isCollider = c.before;
    });
    int adds = 0, removes = 0;
    auto& events = context.Get<FailEvents>();
    Engine::Connections counting;
    counting += events.OnAddChecker.Connect([&](Engine::GameObject*) { ++adds; });
    counting += events.OnRemoveChecker.Connect([&](Engine::GameObject*) { ++removes; });
    Frames(1);
    counting.Clear();
    EXPECT_EQ(fc->IsHit(), c.after);
    // Exactly at reach the sensor keeps its state and sends nothing. In each other row the step
    // sends one event, an add or a remove to match the new state.
    const bool exact = !c.horizontal && c.gap == 1.0f;
    EXPECT_EQ(adds, !exact && c.after ? 1 : 0);
    EXPECT_EQ(removes, !exact && !c.after ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Reach, FailCheckerTest,
                         ::testing::Values(SensorCase{0.5f, false, false, true},   // close above: reports
                                           SensorCase{1.5f, false, true, false},   // within the ray, too far in y
                                           SensorCase{1.0f, false, true, true},    // exactly at reach: unchanged
                                           SensorCase{1.0f, false, false, false},  // ... either way
                                           SensorCase{1.5f, true, false, true},    // sideways: any hit counts
                                           SensorCase{2.5f, true, true, false}),  // beyond the ray
                         [](const auto& row) {
                             const SensorCase& c = row.param;
                             return "gap_" + RowName(c.gap) + (c.horizontal ? "_sideways" : "_upwards") +
                                    (c.before ? "_was_reporting" : "_was_quiet");
                         });

// A live sensor sees a box; the others see nothing.
class LiveSensorsTest : public FailControllerTest {
protected:
    // The box's lower edge is at -39.75, a quarter above the sensor at (0, -40), and its side ends
    // at x = 0.25, far from the next sensor at 3. The counters connect before the first frame, so
    // they catch each sensor's first report.
    LiveSensorsTest() {
        fc = Controller(3, 25, 30, true);
        Engine::GameObject* box = Object("Box", {0, -39.5f});
        Add<Engine::BoxCollider2D>(box, [](Engine::BoxCollider2D& b) { b.size = {0.5f, 0.5f}; });
        auto& events = context.Get<FailEvents>();
        counting += events.OnAddChecker.Connect([this](Engine::GameObject*) { ++adds; });
        counting += events.OnRemoveChecker.Connect([this](Engine::GameObject*) { ++removes; });
    }
    FailController* fc = nullptr;
    int adds = 0, removes = 0;
    Engine::Connections counting;
};

// On its first step a sensor tells its result whether it hits or not, which gives one add and two
// removes here. Nothing changes after that, so nothing more is sent.
TEST_F(LiveSensorsTest, AnIdleFieldIsToldOncePerSensorNotEveryStep) {
    Run(5.0f);
    EXPECT_EQ(adds, 1);
    EXPECT_EQ(removes, 2);
    EXPECT_EQ(fc->container.size(), 1u);
}

// An unchanged sensor stays silent, so a controller that has lost its set needs the sensors to
// report afresh, or it would go on counting none.
TEST_F(LiveSensorsTest, AClearedOrLateControllerHearsTheSensorsAgainAtTheNextStep) {
    Frames(1);
    ASSERT_EQ(fc->container.size(), 1u);
    fc->ClearAllCheckers();
    EXPECT_TRUE(fc->container.empty());
    Frames(1);
    EXPECT_EQ(fc->container.size(), 1u) << "the sensor still sees the box";

    // The set is emptied by hand while the controller is off, and the sensors step three times
    // unheard. The count of 1 can then come only from a report made after it is switched on.
    fc->SetEnabled(false);
    fc->container.clear();
    Frames(3);
    fc->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(fc->container.size(), 1u) << "a controller coming on learns what the sensors see";
}

// An inactive sensor sends no removal, so its last report stands. Code that switches sensors off
// has to clear the controller as well, or the old count goes on holding.
TEST_F(FailControllerTest, SwitchedOffSensorStaysCountedUntilCleared) {
    FailController* fc = Controller(2, 25, 30, true);
    Engine::GameObject* box = Object("Box", {0, -39.5f});
    Add<Engine::BoxCollider2D>(box, [](Engine::BoxCollider2D& b) { b.size = {0.5f, 0.5f}; });
    Frames(1);
    ASSERT_EQ(fc->container.size(), 1u);
    holder->SetActive(false);
    Frames(5);
    EXPECT_EQ(fc->container.size(), 1u);
    fc->ClearAllCheckers();
    EXPECT_TRUE(fc->container.empty());
}

}  // namespace
