/*
 * Checks a pool that spreads numbered jobs over its threads: an index runs exactly once, the
 * worker number stays inside the pool, and an exception from a job comes out of Run while the pool
 * stays usable. The last test caps the address space in a death-test child process, so the limit
 * does not reach the other tests.
 */
#include "game/bot/ShotWorkers.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(ShotWorkersTest, EveryIndexRunsOnceOnAWorkerOfThePool) {
    for (int threads : {1, 2, 5}) {
        ShotWorkers workers(threads);
        ASSERT_EQ(workers.threads(), threads);
        for (int count : {0, 1, 7, 200}) {
            std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
            std::atomic<bool> workerInRange{true};
            workers.Run(count, [&](int i, int worker) {
                ++runs[static_cast<size_t>(i)];
                if (worker < 0 || worker >= threads) workerInRange = false;
            });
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
    // The same pool takes a second batch, so the failed Run must leave neither a stuck worker nor
    // an old exception behind.
    std::atomic<int> done{0};
    workers.Run(20, [&](int, int) { ++done; });
    EXPECT_EQ(done, 20);
}

// The address space this process has mapped, in bytes (0 when unknown).
size_t MappedBytes() {
    // On a line such as "VmSize: 2048 kB", strtoull skips the blanks after the seven-character
    // label and stops at the unit; 2048 * 1024 gives bytes.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) return std::strtoull(line.c_str() + 7, nullptr, 10) * 1024;
    return 0;
}

// Room for a few stacks but not for sixteen; exits 0 when the pool planned with fewer.
[[noreturn]] void PlanUnderALimit() {
    const size_t room = MappedBytes() + 4 * ShotWorkers::STACK_BYTES;
    const rlimit limit{room, room};
    // Code 2 means the limit could not be set, apart from code 1 for a wrong plan.
    if (MappedBytes() == 0 || setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(2);
    ShotWorkers workers(ShotWorkers::MAX_THREADS);
    std::atomic<int> done{0};
    workers.Run(100, [&](int, int) { ++done; });
    std::fprintf(stderr, "%d threads, %d jobs\n", workers.threads(), done.load());
    std::_Exit(workers.threads() < ShotWorkers::MAX_THREADS && done == 100 ? 0 : 1);
}

TEST(ShotWorkersTest, UnderAMemoryLimitThePoolPlansWithTheThreadsThatStarted) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no memory limit applies";
#endif
    EXPECT_EXIT(PlanUnderALimit(), ::testing::ExitedWithCode(0), "threads, 100 jobs");
}

}  // namespace
