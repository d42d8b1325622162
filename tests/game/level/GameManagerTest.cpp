/*
 * Drives a level from its start to its outcome through a game manager built by hand with the
 * screens, cameras and goal panel it refers to. A stored key chooses the layout and is set before
 * the manager becomes active; the tests then raise hub events for merges, broken obstacles and
 * game over, and read the result from screens, texts, camera priorities and the time scale. Win
 * checks and merges go through the shared puck hub, the other events through the fixture's
 * context. Several results come after a delay, so their checks stand in pairs, one just before the
 * moment and one just after.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "RowName.h"
#include "engine/render/Palette.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/ui/Picture.h"
#include "engine/render/ui/Text.h"
#include "game/content/GamePalette.h"
#include "game/hubs/FailEvents.h"
#include "game/hubs/IceEvents.h"
#include "game/hubs/Keys.h"
#include "game/hubs/LevelEvents.h"
#include "game/hubs/PuckEvents.h"
#include "game/launch/PucksControl.h"
#include "game/level/FailChecker.h"
#include "game/level/FailController.h"
#include "game/level/GameManager.h"
#include "game/level/GoalsController.h"
#include "game/level/LevelManager.h"
#include "game/level/WinGoalPicture.h"

using namespace LevelTesting;

namespace {

class GameManagerTest : public LevelTest {
protected:
    // The play screen: a level text, a goal panel with both layouts, the win and defeat
    // screens, the two virtual cameras and the tutorial; then the game manager.
    GameManager* Level(int layout) {
        // Layout 0 leaves the level key unset, which is how a first start looks to the manager.
        if (layout > 0) Engine::Prefs::SetInt(Keys::Level, layout);
        Engine::GameObject* ui = Object("UI");
        auto text = [&](const char* name) {
            return Add<Engine::UI::Text>(Object(name, {}, ui->transform()), [](auto&) {});
        };
        // Pictures begin switched off, so one that is active later was chosen by the goals
        // controller.
        auto picture = [&](const char* name) {
            Engine::GameObject* o = Object(name, {}, ui->transform());
            o->SetActive(false);
            return Add<Engine::UI::Picture>(o, [](auto&) {});
        };
        levelText = text("LevelNum");
        winText = text("WinLevel");
        failText = text("FailLevel");
        winScreen = Object("Win", {}, ui->transform());
        winScreen->SetActive(false);
        defeatScreen = Object("Defeat", {}, ui->transform());
        defeatScreen->SetActive(false);
        tutor = Object("Tutor", {}, ui->transform());
        tutor->SetActive(false);
        fireTrail = Object("FireTrail");
        fireTrail->SetActive(false);
        check = Object("Check", {}, ui->transform());
        check->SetActive(false);
        shake = Add<Engine::VirtualCamera>(Object("ShakeCam"), [](auto&) {});
        win = Add<Engine::VirtualCamera>(Object("WinCam"), [](auto&) {});
        goals = Add<GoalsController>(Object("Goals", {}, ui->transform()), [&](GoalsController& g) {
            g.puckWinImage = picture("Single");
            g.firstWinImage = picture("First");
            g.secondWinImage = picture("Second");
            g.winWalue = text("SingleValue");
            g.firstWinValue = text("FirstValue");
            g.secondWinWalue = text("SecondValue");
            // The order of the obstacle sprites matters: they are looked up by the manager's
            // obstacle index, so index 2 must be the pyramid.
            g.puckBack = {"goal_64", "goal_128", "goal_256"};
            g.obstacleBack = {"ice", "holder", "pyramid"};
            g.check = check;
        });
        // The object stays inactive while its components are added and filled in, so they start
        // with their references in place. Switching it on runs the start-up, and the goals are
        // already set when this method returns.
        Engine::GameObject* managers = Object("Managers");
        managers->SetActive(false);
        managers->AddComponent<LevelManager>()->levels = {""};  // goals only, no layout
        GameManager* gm = managers->AddComponent<GameManager>();
        gm->levelNum = levelText;
        gm->levelNumWinPopUp = winText;
        gm->levelNumFailPopUp = failText;
        gm->winPopUp = winScreen;
        gm->defeatPopUp = defeatScreen;
        gm->shakecam = shake;
        gm->winCam = win;
        gm->fireTrail = fireTrail;
        gm->tutor = tutor;
        gm->goalsController = goals;
        managers->SetActive(true);
        return gm;
    }
    // A bare puck for the win event to name. Its own value is 128 even where a test announces 64
    // or 256, because the manager judges the value passed with the event.
    Engine::GameObject* WinningPuck() {
        Engine::GameObject* o = Object("Winner", {0, 15});
        o->AddComponent<Puck>()->puckValue = 128;
        return o;
    }

    // Set anew by each Level call. A test that builds its manager on its own leaves them null.
    Engine::UI::Text *levelText = nullptr, *winText = nullptr, *failText = nullptr;
    Engine::GameObject *winScreen = nullptr, *defeatScreen = nullptr, *tutor = nullptr, *fireTrail = nullptr,
                       *check = nullptr;
    Engine::VirtualCamera *shake = nullptr, *win = nullptr;
    GoalsController* goals = nullptr;
};

// Nothing is stored beforehand, so the manager has to write level 1 itself. The tutor key is
// written at the same start that shows the tutorial, and that key keeps later starts from showing
// it.
TEST_F(GameManagerTest, FirstStartStoresKeysShowsTutorialOnceAndTargetsSixtyFour) {
    GameManager* gm = Level(0);
    Frames(1);
    EXPECT_EQ(Engine::Prefs::GetInt(Keys::Level), 1);
    EXPECT_EQ(Engine::Prefs::GetInt(Keys::Level_GUI), 1);
    EXPECT_EQ(Engine::Prefs::GetInt(Keys::Tutor), 1);
    EXPECT_TRUE(tutor->activeSelf());
    EXPECT_EQ(levelText->text, "level 1");
    EXPECT_EQ(gm->winValue, 64);
    EXPECT_TRUE(goals->puckWinImage->gameObject()->activeSelf());
    EXPECT_FALSE(goals->secondWinImage->gameObject()->activeSelf());
    EXPECT_EQ(goals->puckWinImage->sprite, "goal_64");
    EXPECT_EQ(goals->winWalue->text, "64");
}

TEST_F(GameManagerTest, TutorialIsNotShownAgain) {
    Engine::Prefs::SetInt(Keys::Tutor, 1);
    Level(1);
    EXPECT_FALSE(tutor->activeSelf());
}

// One layout and the goals it sets. A second goal of 0 means that the target stands alone in the
// single picture; otherwise `picture` is the index into the obstacle sprites.
struct GoalRow {
    int layout, winValue, secondGoal, picture;
    const char* target;
};

class GoalTableTest : public GameManagerTest, public ::testing::WithParamInterface<GoalRow> {};

// No frame is run, because the goals must be ready as soon as the manager has started. Layout 12,
// for one, gives target 256 with sprite goal_256, beside a count of 41 on obstacle sprite 2, the
// pyramid. The number's colour is held against the puck colour of the same target, so a new puck
// colour can fail this test too.
TEST_P(GoalTableTest, LayoutSetsTargetAndSecondGoal) {
    const GoalRow row = GetParam();
    GameManager* gm = Level(row.layout);
    EXPECT_EQ(gm->winValue, row.winValue);
    EXPECT_EQ(gm->secondWinValue, row.secondGoal);
    if (row.secondGoal == 0) {
        EXPECT_TRUE(goals->puckWinImage->gameObject()->activeSelf());
        EXPECT_FALSE(goals->firstWinImage->gameObject()->activeSelf());
        EXPECT_EQ(goals->puckWinImage->sprite, row.target);
        EXPECT_EQ(goals->winWalue->text, std::to_string(row.winValue));
        EXPECT_GE(Engine::Palette::ContrastRatio(goals->winWalue->color, GamePalette::PuckColor(row.winValue)), 4.5);
    } else {
        EXPECT_EQ(gm->indexOfObstacle, row.picture);
        EXPECT_FALSE(goals->puckWinImage->gameObject()->activeSelf());
        EXPECT_EQ(goals->firstWinImage->sprite, row.target);
        EXPECT_EQ(goals->secondWinImage->sprite, goals->obstacleBack[static_cast<size_t>(row.picture)]);
        EXPECT_EQ(goals->secondWinWalue->text, std::to_string(row.secondGoal));
        EXPECT_EQ(goals->secondValueCounter, row.secondGoal);
        EXPECT_GE(Engine::Palette::ContrastRatio(goals->firstWinValue->color, GamePalette::PuckColor(row.winValue)), 4.5);
    }
}

// The rows cover the single goal and each of the three obstacle pictures, with targets 128 and
// 256. Target 64 is covered by the first start.
INSTANTIATE_TEST_SUITE_P(Rows, GoalTableTest,
                         ::testing::Values(GoalRow{2, 128, 12, 0, "goal_128"}, GoalRow{8, 128, 16, 1, "goal_128"},
                                           GoalRow{12, 256, 41, 2, "goal_256"}, GoalRow{18, 256, 53, 0, "goal_256"},
                                           GoalRow{21, 256, 0, 0, "goal_256"}, GoalRow{22, 128, 0, 0, "goal_128"},
                                           GoalRow{23, 128, 40, 2, "goal_128"}, GoalRow{33, 256, 0, 0, "goal_256"}),
                         [](const auto& row) { return "layout_" + RowName(row.param.layout); });

// Layout 40 sets no goals, so the values given to the manager before it starts survive. This
// manager also has no screens, texts or goals controller, and its start has to work without them.
TEST_F(GameManagerTest, LayoutOutsideTheCycleKeepsDesignedGoals) {
    Engine::Prefs::SetInt(Keys::Level, 40);
    Engine::GameObject* o = Object("Managers");
    o->SetActive(false);
    GameManager* gm = o->AddComponent<GameManager>();
    gm->winValue = 512;
    gm->secondWinValue = 3;
    o->SetActive(true);
    EXPECT_EQ(gm->winValue, 512);
    EXPECT_EQ(gm->secondWinValue, 3);
}

// Eight of nine leave 1. Of the three further events the first brings the counter to 0 and the
// other two must leave it there instead of taking it to -2. The check mark then stands in place of
// the number.
TEST_F(GameManagerTest, SecondGoalCountsDownToCheckMarkAndStaysAtZero) {
    Level(5);  // 9 to break
    for (int i = 0; i < 8; ++i) context.Get<IceEvents>().OnDestroyObstacleCounter.Raise();
    EXPECT_EQ(goals->secondWinWalue->text, "1");
    EXPECT_FALSE(check->activeSelf());
    for (int i = 0; i < 3; ++i) context.Get<IceEvents>().OnDestroyObstacleCounter.Raise();
    EXPECT_EQ(goals->secondValueCounter, 0);
    EXPECT_TRUE(check->activeSelf());
    EXPECT_FALSE(goals->secondWinWalue->gameObject()->activeSelf());
}

// Each announcement of the lock is recorded with its time. The listener connects after the manager
// has started but before the first frame, which is early enough to hear the lock being set.
TEST_F(GameManagerTest, ControlIsLockedForTheFirstOneAndAHalfSecondsAndTheLockIsToldOnChangeOnly) {
    Level(3);
    std::vector<std::pair<float, bool>> seen;
    Engine::Connection watching =
        context.Get<LevelEvents>().OnLockControl.Connect([&](bool locked) { seen.push_back({Engine::Time::time(), locked}); });
    Run(1.0f);
    // A control that starts listening within the lock is locked without waiting for a change.
    PucksControl* late = Object("Late")->AddComponent<PucksControl>();
    // The lock was announced about a second before this control existed, so it can't have heard
    // the event and has to take the current state when it is added.
    EXPECT_TRUE(late->IsLocked());
    Run(4.0f);  // an idle level
    ASSERT_EQ(seen.size(), 2u) << "told at the start and when it opens, not every frame";
    EXPECT_TRUE(seen[0].second);
    EXPECT_LT(seen[0].first, 0.05f);
    EXPECT_FALSE(seen[1].second);
    EXPECT_NEAR(seen[1].first, GameManager::UNLOCK_DELAY, 0.05f);  // invoked after the first frame, told at the next
    EXPECT_FALSE(late->IsLocked());
    EXPECT_FALSE(Object("Later")->AddComponent<PucksControl>()->IsLocked());
}

// The two runs add up to 0.08 s and 0.12 s, one on each side of the tenth of a second.
TEST_F(GameManagerTest, FieldMaximumIsClearedATenthOfASecondAfterTheStart) {
    Level(1);
    EventCounter clears(context.Get<LevelEvents>().OnPuckMaxValueClear);
    Run(0.08f);
    EXPECT_EQ(clears.count, 0);
    Run(0.04f);
    EXPECT_EQ(clears.count, 1);
}

// The puck's own value is 128 throughout, so the refusal of 64 and 256 rests on the event's value
// alone. A win takes effect inside the event call: the spawner is told to stop, the puck's own
// component goes off, a win move is attached and the manager switches itself off.
TEST_F(GameManagerTest, WinNeedsTheExactTarget) {
    GameManager* gm = Level(2);  // target 128
    Frames(1);
    EventCounter stops(context.Get<LevelEvents>().OnStopSpawner);
    Engine::GameObject* puck = WinningPuck();
    Engine::Shared<PuckEvents>().OnWinValueCheck.Raise(64, puck);
    Engine::Shared<PuckEvents>().OnWinValueCheck.Raise(256, puck);  // past the target without equalling it
    EXPECT_EQ(stops.count, 0);
    EXPECT_TRUE(gm->enabled());
    Engine::Shared<PuckEvents>().OnWinValueCheck.Raise(128, puck);
    EXPECT_EQ(stops.count, 1);
    EXPECT_FALSE(puck->GetComponent<Puck>()->enabled());
    EXPECT_NE(puck->GetComponent<Engine::Component>(), nullptr);
    bool hasWinMove = false;
    for (auto& c : puck->components()) hasWinMove |= std::string(c->TypeName()) == "PuckWinMove";
    EXPECT_TRUE(hasWinMove);
    EXPECT_FALSE(gm->enabled());
    Engine::Shared<PuckEvents>().OnWinValueCheck.Raise(128, puck);  // no second win once the manager is off
    EXPECT_EQ(stops.count, 1);
}

// After the win event the fire trail comes on at about 1.0 s and the win screen at about 1.2 s,
// the latter together with the new time scale and both camera priorities. Each moment is checked a
// few hundredths of a second before and after, so a changed delay shows up here.
TEST_F(GameManagerTest, WinSequenceTimingsAndTimeScale) {
    Level(1);
    // Stored after the manager has started, yet the level text follows, because it is written
    // again in a later frame.
    Engine::Prefs::SetInt(Keys::Level_GUI, 7);
    // Two seconds outlast the control lock and the clear of the field maximum, so neither start-up
    // timer falls within the win sequence.
    Run(2.0f);
    EXPECT_EQ(levelText->text, "level 7");
    EventCounter wins(context.Get<LevelEvents>().OnWinGame);
    Engine::Shared<PuckEvents>().OnWinValueCheck.Raise(64, WinningPuck());
    Run(0.98f);
    EXPECT_FALSE(fireTrail->activeSelf());
    Run(0.04f);
    EXPECT_TRUE(fireTrail->activeSelf());
    EXPECT_EQ(wins.count, 0);
    Run(0.14f);  // 1.16 s
    EXPECT_FALSE(winScreen->activeSelf());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
    Run(0.06f);  // 1.22 s
    EXPECT_EQ(wins.count, 1);
    EXPECT_TRUE(winScreen->activeSelf());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), GameManager::WIN_TIME_SCALE);
    EXPECT_EQ(win->Priority, 3);
    EXPECT_EQ(shake->Priority, 2);
    EXPECT_EQ(winText->text, levelText->text);
    // The shake starts with the win screen at 1.2 s and lasts 1.7 s, so it ends at 2.9 s. The runs
    // now add up to 2.88 s, and the next one brings them to 2.94 s. The time scale has to outlast
    // the shake.
    Run(1.66f);
    EXPECT_EQ(shake->Priority, 2);
    Run(0.06f);  // 1.7 s after the win shake began
    EXPECT_EQ(shake->Priority, 0);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), GameManager::WIN_TIME_SCALE);
}

// The win screen shows the goal that was reached, not one fixed puck.
TEST_F(GameManagerTest, WinScreenShowsTheReachedGoalPuck) {
    for (const auto& [layout, value] : {std::pair{2, 128}, std::pair{3, 256}, std::pair{1, 64}}) {
        SCOPED_TRACE(layout);
        GameManager* gm = Level(layout);
        // The sprite starts as a 2048, which matches none of the three goals, so a match after the
        // win shows that the component replaced it.
        Engine::GameObject* goalPuck = Object("GoalPuck", {}, winScreen->transform());
        auto* picture = Add<Engine::UI::Picture>(goalPuck, [](Engine::UI::Picture& p) { p.sprite = "puck:2048"; });
        goalPuck->AddComponent<WinGoalPicture>();
        Run(2.0f);
        Engine::Shared<PuckEvents>().OnWinValueCheck.Raise(value, WinningPuck());
        Run(1.3f);
        ASSERT_TRUE(winScreen->activeSelf());
        EXPECT_EQ(picture->sprite, "puck:" + std::to_string(value));
        // Clears the round away before the next Level call. The win screen's parent is the UI
        // root, so the texts, pictures and goal panel go with it. The win has changed the time
        // scale, which would otherwise carry over into the next round, and the frame lets the
        // removals take effect.
        Engine::Destroy(gm->gameObject());
        Engine::Destroy(winScreen->transform()->parent()->gameObject());
        Engine::Time::SetTimeScale(1);
        Frames(1);
    }
}

// At 0.22 s the second merge is only 0.12 s old, yet the priority is already back at 0. Each merge
// sets its own stop, and the first stop to come ends the shake for both.
TEST_F(GameManagerTest, EachMergeShakeStopsOnItsOwnTime) {
    Level(1);
    Frames(1);
    Engine::Shared<PuckEvents>().OnMerge.Raise();
    EXPECT_EQ(shake->Priority, 2);
    Run(0.1f);
    Engine::Shared<PuckEvents>().OnMerge.Raise();  // does not postpone the first stop
    Run(0.12f);
    EXPECT_EQ(shake->Priority, 0);
}

// Unlike a win, game over shows its screen inside the event call, with no delay. The number shown
// is the 12 stored under Level_GUI, not the layout 4 that was built.
TEST_F(GameManagerTest, GameOverShowsDefeatWithTheLevelText) {
    Level(4);
    Engine::Prefs::SetInt(Keys::Level_GUI, 12);
    Frames(1);
    context.Get<FailEvents>().OnGameOver.Raise();
    EXPECT_TRUE(defeatScreen->activeSelf());
    EXPECT_EQ(failText->text, "level 12");
}

// The slow phase starts about a quarter of a second after the event and ends by itself. The runs
// add up to 0.24, 0.26 and 0.42 s, where time is normal, slow and normal again. The heavy haptic
// has been given by the time the slow phase begins.
TEST_F(GameManagerTest, CountingIceBreakSlowsTimeOncePerLevel) {
    Level(2);
    Frames(1);
    context.Get<IceEvents>().OnIceSlowMo.Raise();
    Run(0.24f);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
    Run(0.02f);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), GameManager::SLOW_MO_SCALE);
    EXPECT_EQ(Platform::Haptics::HeavyCount(), 1);
    Run(0.16f);  // 0.15 s of game time at 0.2
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
}

}  // namespace

// Once a level is lost or won, neither outcome can follow: a merge to the target after the
// defeat screen wins nothing, and a field that fills up after the win neither ends the level
// nor freezes it behind the modal screen.
struct OutcomeCase {
    const char* name;
    bool lostFirst;
};

// Adds a fail controller with a single sensor to the hand-built level, so one report is enough to
// fill the line.
class OneOutcomeTest : public GameManagerTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OneOutcomeTest, TheFirstOutcomeIsTheOnlyOne) {
    Level(1);  // target 64
    Engine::GameObject* sensor = Object("Sensor", {0, -40});
    FailChecker* checker = sensor->AddComponent<FailChecker>();
    sensor->SetActive(false);  // reports only what the test says
    Engine::GameObject* modal = Object("Modal");
    modal->SetActive(false);
    // With one sensor and both thresholds at 0.5, a single report exceeds them (1 > 0.5) and is
    // also all the sensors there are, so the modal screen and game over come from the same check.
    FailController* fail = Add<FailController>(Object("FailControl"), [&](FailController& fc) {
        fc.isClose.push_back(checker);
        fc.warningValue = 0.5f;
        fc.criticalValue = 0.5f;
        fc.modalScreen = modal;
    });
    Run(2.0f);
    EventCounter overs(context.Get<FailEvents>().OnGameOver);
    EventCounter wins(context.Get<LevelEvents>().OnWinGame);
    EventCounter stops(context.Get<LevelEvents>().OnStopSpawner);
    auto fillTheLine = [&] {
        // The event only puts the sensor in the set. The outcome comes from the controller's timed
        // check, which the short run gives time to happen.
        context.Get<FailEvents>().OnAddChecker.Raise(sensor);
        Run(0.1f);
    };
    auto mergeToTheTarget = [&] {
        // Two seconds are more than the 1.2 s between a win event and its screen, so a win that
        // was accepted would show.
        Engine::Shared<PuckEvents>().OnWinValueCheck.Raise(64, WinningPuck());
        Run(2.0f);
    };
    if (GetParam().lostFirst) {
        fillTheLine();
        ASSERT_EQ(overs.count, 1);
        // Were time still frozen, the delays of a win could not pass, and the checks on the win
        // count and the win screen would hold even for a win that had been accepted.
        fail->TimeNormalize();  // "CAREFUL!" came in the same check; dismissed, time runs again
        mergeToTheTarget();
        EXPECT_EQ(stops.count, 0);
        EXPECT_EQ(wins.count, 0);
        EXPECT_FALSE(winScreen->activeSelf());
        EXPECT_TRUE(defeatScreen->activeSelf());
    } else {
        mergeToTheTarget();
        ASSERT_EQ(wins.count, 1);
        fillTheLine();
        // The report came after the win, so neither game over nor the modal screen may follow. The
        // time scale is compared with 0 and not with 1, because the win has set a scale of its own
        // and only a freeze would be wrong.
        EXPECT_EQ(overs.count, 0);
        EXPECT_FALSE(modal->activeSelf());
        EXPECT_GT(Engine::Time::timeScale(), 0.0f);
        EXPECT_FALSE(defeatScreen->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, OneOutcomeTest,
                         ::testing::Values(OutcomeCase{"LostThenMergedToTheTarget", true},
                                           OutcomeCase{"WonThenTheLineFills", false}),
                         [](const auto& param) { return std::string(param.param.name); });
