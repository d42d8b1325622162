// Opening the analytics store, whose integrity check reads the whole file, against storing one
// call, with 0, 10,000 and 100,000 stored events (Google Benchmark; read the median lines). The
// store only grows, so the open is what a long-lived installation pays at each start.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Context.h"
#include "platform/analytics/AnalyticsStore.h"

namespace {

using Platform::Analytics::AnalyticsStore;

const std::string& Root() {
    static const std::string root = [] {
        char pattern[] = "/tmp/puckmerge_store_bench_XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    return root;
}

// A store of `events` level events of three parameters each, as the game writes them.
std::string StoreOf(int64_t events) {
    const std::string path = Root() + "/" + std::to_string(events) + ".db";
    if (std::filesystem::exists(path)) return path;
    std::string error;
    AnalyticsStore store(path, error);
    for (int64_t i = 0; i < events; ++i)
        store.AddEvent("level_complete", {{"level_num", i}, {"move_count", i % 40}, {"used_booster_count", int64_t{0}}});
    return path;
}

void BM_OpenStore(benchmark::State& state) {
    Engine::Context context;
    const std::string path = StoreOf(state.range(0));
    for (auto _ : state) {
        std::string error;
        AnalyticsStore store(path, error);
        if (!store.usable()) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_OpenStore)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_StoreOneCall(benchmark::State& state) {
    Engine::Context context;
    std::string error;
    AnalyticsStore store(StoreOf(state.range(0)) + ".append", error);
    for (auto _ : state) store.AddEvent("level_complete", {{"level_num", int64_t{1}}, {"move_count", int64_t{2}}});
}
BENCHMARK(BM_StoreOneCall)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Root());
}
