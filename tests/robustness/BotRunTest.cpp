// Whole headless runs of the playtest bot across seeds: each must play its levels and exit 0.
// These seeds all crashed within two levels when a tween completion called into a removed
// combo merger; the output names the run to replay.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "TempFolder.h"
#include "engine/core/AtomicFile.h"

namespace {

TEST(BotRun, SeveralSeedsPlayTwoLevelsAndExitZero) {
    for (int seed : {3, 4, 6, 8}) {
        TempFolder data, work;
        Robustness::ChildProcess game({PUCKMERGE_BINARY, "sim", "--bot", "--levels", "2", "--seed", std::to_string(seed),
                                       "--data-dir", data.path()},
                                      work.File("output.txt"));
        EXPECT_EQ(game.Wait(), 0) << "seed " << seed << ", signal " << game.signal() << "\n"
                                  << Engine::ReadWholeFile(work.File("output.txt")).value_or("");
    }
}

TEST(BotRun, CheapPlanningStillPlaysItsLevels) {
    TempFolder data, work;
    Robustness::ChildProcess game({PUCKMERGE_BINARY, "sim", "--bot", "--bot-candidates", "6", "--levels", "2", "--seed",
                                   "7", "--data-dir", data.path()},
                                  work.File("output.txt"));
    const int status = game.Wait();
    const std::string output = Engine::ReadWholeFile(work.File("output.txt")).value_or("");
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find(" (2 of 2)"), std::string::npos) << "both levels played to their end\n" << output;
}

}  // namespace
