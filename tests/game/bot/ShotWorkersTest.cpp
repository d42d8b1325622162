/*
 * Runs jobs on pools of several sizes and checks that each index is handled once by a valid worker
 * number, and that a throwing job does not spoil the pool for the next Run.
 */
#include "game/bot/ShotWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

TEST(ShotWorkersTest, EveryIndexRunsOnceOnAWorkerOfThePool) {
    for (int threads : {1, 2, 5}) {
        ShotWorkers workers(threads);
        ASSERT_EQ(workers.threads(), threads);
        // Covers no work at all, fewer jobs than threads, and many more.
        for (int count : {0, 1, 7, 200}) {
            std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
            std::atomic<bool> workerInRange{true};
            workers.Run(count, [&](int i, int worker) {
                ++runs[static_cast<size_t>(i)];
                if (worker < 0 || worker >= threads) workerInRange = false;
            });
            // Read without further waiting, so Run must not return before its last job is done.
            for (int i = 0; i < count; ++i) EXPECT_EQ(runs[static_cast<size_t>(i)], 1) << threads << " threads, index " << i;
            EXPECT_TRUE(workerInRange) << threads << " threads";
        }
    }
}

TEST(ShotWorkersTest, AJobsExceptionReachesTheCallerAndThePoolGoesOn) {
    ShotWorkers workers(3);
    EXPECT_THROW(workers.Run(50, [](int i, int) {
        if (i == 17) throw std::runtime_error("job 17");
    }),
                 std::runtime_error);
    std::atomic<int> done{0};
    // Reuses the pool that has just thrown: all twenty jobs must still run.
    workers.Run(20, [&](int, int) { ++done; });
    EXPECT_EQ(done, 20);
}

}  // namespace
