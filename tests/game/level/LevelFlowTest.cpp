/*
 * Drives level changes from end to end: a test stores the two level keys, loads the game scene,
 * presses a button by name and reads back the keys, the label and the managers' state. Build is
 * the scene's builder and sets the fixture's pointers anew when it runs, so a check made after a
 * press goes through them to the latest scene. The last test skips the scene and puts a
 * LevelManager straight into further game contexts, to check that a command line level counts once
 * for each game.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "RowName.h"
#include "engine/core/RunOptions.h"
#include "engine/render/ui/Button.h"
#include "engine/render/ui/Text.h"
#include "game/hubs/Keys.h"
#include "game/hubs/Scenes.h"
#include "game/level/ButtonContinue.h"
#include "game/level/ButtonRestart.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"

using namespace LevelTesting;

namespace {

// The scene "Game" in miniature: managers, the level text and the two end-of-level buttons.
class LevelFlowTest : public LevelTest {
protected:
    // Only registers the builders. Nothing is built until Start, so preferences and run options
    // set before it are in place when the managers wake.
    LevelFlowTest() {
        runtime.RegisterScene(Scenes::LOADER, [] {});
        runtime.RegisterScene(Scenes::GAME, [this] { Build(); });
    }
    void Build() {
        Engine::GameObject* managers = Object("Managers");
        // Inactive until levels and levelNum are filled in, so that neither manager wakes with
        // half its fields set.
        managers->SetActive(false);
        managers->AddComponent<LevelManager>()->levels = {""};
        gm = managers->AddComponent<GameManager>();
        Engine::GameObject* text = Object("LevelNum");
        gm->levelNum = text->AddComponent<Engine::UI::Text>();
        managers->SetActive(true);
        auto button = [&](const char* name) {
            Engine::GameObject* o = Object(name);
            o->AddComponent<Engine::UI::Button>()->buttonName = name;
            return o;
        };
        cont = button("continue")->AddComponent<ButtonContinue>();
        restart = button("restart")->AddComponent<ButtonRestart>();
    }
    // Both keys are written before the load, because the managers it builds take their level from
    // them.
    void Start(int layout, int shown) {
        Engine::Prefs::SetInt(Keys::Level, layout);
        Engine::Prefs::SetInt(Keys::Level_GUI, shown);
        runtime.LoadScene(Scenes::GAME);
        Frames(2);
    }
    // Presses a UI button the way a player (or the bot) does, then lets the load happen.
    void Press(const char* name) {
        Engine::Input::PressButton(name);
        Frames(3);
    }

    // Null until the first Start. Don't keep copies of these across a press, since the load
    // replaces the objects behind them.
    GameManager* gm = nullptr;
    ButtonContinue* cont = nullptr;
    ButtonRestart* restart = nullptr;
};

struct ContinueCase {
    int layout, shown, nextLayout, nextShown;
};

class ContinueTest : public LevelFlowTest, public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(ContinueTest, ContinueMovesToTheNextLayoutAndNumber) {
    const ContinueCase c = GetParam();
    Start(c.layout, c.shown);
    Press("continue");
    EXPECT_EQ(Engine::Prefs::GetInt(Keys::Level), c.nextLayout);
    EXPECT_EQ(Engine::Prefs::GetInt(Keys::Level_GUI), c.nextShown);
    EXPECT_EQ(gm->levelNum->text, "level " + std::to_string(c.nextShown));
}

// The layout wraps from 33 to 1 while the shown number counts on: {33, 99} gives layout 1 and
// number 100.
INSTANTIATE_TEST_SUITE_P(Cycle, ContinueTest,
                         ::testing::Values(ContinueCase{33, 33, 1, 34}, ContinueCase{7, 40, 8, 41},
                                           ContinueCase{33, 99, 1, 100},
                                           // the largest shown number saturates, it never turns negative
                                           ContinueCase{5, 2147483646, 6, 2147483647},
                                           ContinueCase{6, 2147483647, 7, 2147483647}),
                         [](const auto& row) {
                             // Both inputs go into the name: layout 33 occurs in two rows, and
                             // gtest rejects duplicate test names.
                             return "layout_" + RowName(row.param.layout) + "_shown_" + RowName(row.param.shown);
                         });

TEST_F(LevelFlowTest, RestartKeepsBothKeysAndResetsTheCounts) {
    Start(12, 50);
    LevelManager::RegisterMove();
    LevelManager::RegisterMove();
    LevelManager::RegisterBoosterUse();
    // Shows that the counts had really risen, so the zeros after the press come from the restart.
    ASSERT_EQ(LevelManager::CurrentLevelPlayData().moveCount, 2);
    Press("restart");
    EXPECT_EQ(Engine::Prefs::GetInt(Keys::Level), 12);
    EXPECT_EQ(Engine::Prefs::GetInt(Keys::Level_GUI), 50);
    EXPECT_EQ(LevelManager::CurrentLevelPlayData().moveCount, 0);
    EXPECT_EQ(LevelManager::CurrentLevelPlayData().usedBoosterCount, 0);
    EXPECT_EQ(gm->levelNum->text, "level 50");
    EXPECT_EQ(gm->winValue, 256);
}

TEST_F(LevelFlowTest, CommandLineLevelPicksOnlyTheFirstLevel) {
    // Has to precede Start, whose load applies the option over the stored 3.
    context.Get<Engine::RunOptions>().Set("level", "21");
    Start(3, 5);
    EXPECT_EQ(Engine::Prefs::GetInt(Keys::Level), 21);
    EXPECT_EQ(gm->winValue, 256);
    Press("continue");
    // Were the option applied again at the second load, this would read 21 and not 22.
    EXPECT_EQ(Engine::Prefs::GetInt(Keys::Level), 22);
    EXPECT_EQ(gm->winValue, 128);
}

TEST_F(LevelFlowTest, EachGameAppliesItsOwnCommandLineLevelToItsOwnFirstLevel) {
    context.Get<Engine::RunOptions>().Set("level", "21");
    Start(3, 5);
    Press("continue");
    ASSERT_EQ(Engine::Prefs::GetInt(Keys::Level), 22);

    // Games in the same process: the first level of each is its own command line's.
    for (const char* level : {"21", "7"}) {
        // The first row repeats the 21 that the fixture's game has already used, so a record of
        // the applied level shared between games would fail here. The scope is declared after its
        // context and therefore ends before the context is destroyed.
        Engine::Context other;
        Engine::Context::Scope scope(other);
        other.Get<Engine::RunOptions>().Set("level", level);
        other.runtime().CreateObject("Managers")->AddComponent<LevelManager>()->levels = {""};
        EXPECT_EQ(Engine::Prefs::GetInt(Keys::Level), std::stoi(level));
    }
    // Without one, a game plays its stored level.
    Engine::Context plain;
    Engine::Context::Scope scope(plain);
    Engine::Prefs::SetInt(Keys::Level, 4);
    plain.runtime().CreateObject("Managers")->AddComponent<LevelManager>()->levels = {""};
    EXPECT_EQ(Engine::Prefs::GetInt(Keys::Level), 4);
}

}  // namespace
