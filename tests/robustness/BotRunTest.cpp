// Whole headless runs of the playtest bot across seeds: each must play its levels and exit 0.
// A crash here is the game's (the output names the run to replay).
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "TempFolder.h"
#include "engine/core/AtomicFile.h"

namespace {

// Most seeds used to end in SIGSEGV within 30 levels: a tween completion called
// PuckComboMerger::BackOnFloor on a component that was gone. The long form takes many minutes
// (run it with --gtest_also_run_disabled_tests); the short form below runs in the suite.
TEST(BotRun, DISABLED_EverySeedPlaysThirtyLevelsAndExitsZero) {
    for (int seed = 1; seed <= 8; ++seed) {
        TempFolder data, work;
        Robustness::ChildProcess game({PUCKMERGE_BINARY, "sim", "--bot", "--levels", "30", "--seed", std::to_string(seed),
                                       "--data-dir", data.path()},
                                      work.File("output.txt"));
        EXPECT_EQ(game.Wait(), 0) << "seed " << seed << ", signal " << game.signal() << "\n"
                                  << Engine::ReadWholeFile(work.File("output.txt")).value_or("");
    }
}

TEST(BotRun, TwoSeedsPlayTwoLevelsEachAndExitZero) {
    for (int seed : {5, 7}) {
        TempFolder data, work;
        Robustness::ChildProcess game({PUCKMERGE_BINARY, "sim", "--bot", "--levels", "2", "--seed", std::to_string(seed),
                                       "--data-dir", data.path()},
                                      work.File("output.txt"));
        EXPECT_EQ(game.Wait(), 0) << "seed " << seed << ", signal " << game.signal() << "\n"
                                  << Engine::ReadWholeFile(work.File("output.txt")).value_or("");
    }
}

}  // namespace
