/*
 * Checks that stored layout numbers fold into 1 to 33 by remainder, with remainder 0 read as 33
 * and a stored 0 as 1.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/level/LevelManager.h"

namespace {

TEST(LevelCycleTest, AStoredIndexMapsIntoTheCycleAsTheShownNumberDoes) {
    struct Case {
        int stored, index;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{33, 33}, Case{34, 1}, Case{40, 7}, Case{67, 1}, Case{-1, 32},
                         Case{-33, 33}, Case{INT_MAX, 1}, Case{INT_MIN, 31}})
        EXPECT_EQ(LevelManager::CycleIndex(c.stored), c.index) << c.stored;
}

}  // namespace
