// Found by the soak: in one session the bot won layouts 1 to 3 (targets 64, 128, 256) and then
// played layout 4 (target 128) for ever, because the field maximum of 256 outlived the level
// and no merge to 128 raised it again. The level start must clear the merge state even
// when no enabled puck is there to hear the event, as on every layout before the first launch.
#include <gtest/gtest.h>

#include "game/level/GameManager.h"
#include "game/level/LevelFixture.h"
#include "game/pucks/PuckMergeState.h"

namespace {

using LevelTesting::LevelTest;

TEST_F(LevelTest, LevelStartClearsThePreviousLevelsMaximumAndMergeLockWithNoPuckOnTheField) {
    PuckMergeState& merges = context.Get<PuckMergeState>();
    merges.maxValue = 256;  // what layout 3 left behind
    merges._isDelayMerge = true;
    Engine::GameObject* managers = Object("Managers");
    managers->SetActive(false);
    managers->AddComponent<GameManager>();
    managers->SetActive(true);
    Run(0.12f);  // past the clear a tenth of a second after the start
    EXPECT_EQ(merges.maxValue, 0);
    EXPECT_FALSE(merges._isDelayMerge);
}

}  // namespace
