// One impression's handling (earnings events, append, write, milestone walk, total) with a
// log that already holds 10,000 impressions. The goal is under 5 ms per impression; the median
// line of each variant is the figure to read. "kit" 1 also sends every event through the
// started publisher kit to its native stand-in.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/AtomicFile.h"
#include "engine/core/Context.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "kit/Velmora.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "services/impressions/ImpressionHelper.h"
#include "services/impressions/ImpressionLogFormat.h"
#include "services/impressions/ImpressionLogService.h"

namespace {

using namespace Game::TrackingModule::Impressions;

constexpr int STORED = 10'000;
constexpr int32_t START = 1'700'000'000;

void BM_SaveNewImpression(benchmark::State& state) {
    Engine::Log::SetEchoToStderr(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "puckmerge-bench-XXXXXX").string();
    const std::string folder = ::mkdtemp(pattern.data());
    auto context = std::make_unique<Engine::Context>();
    Engine::DataFolder::Use(folder);
    Velmora::Current().initialized = state.range(0) != 0;
    Velmora::Current().velmoraSavePath = Engine::DataFolder::File(Velmora::SETTINGS_FILE);

    ImpressionLog log;
    log.firstStartTimestamp = START;
    for (int i = 0; i < STORED; ++i)
        log.impressions.emplace_back(i % 3 ? Impression::Type::Interstitial : Impression::Type::Rewarded, START + 10 + i, 0.0123f);
    log.registeredEvents = {"imp_d1_2", "imp_d1_5", "imp_d1_10", "imp_d1_20", "imp_d1_30", "ltv_d1_15"};
    Engine::WriteFileAtomically(ImpressionLogService::GetDataFilePath(), WriteImpressionLog(log));
    double now = START + STORED + 100;
    ImpressionHelper::SetUnixClock([&now] { return now; });
    ImpressionLogService::Init();

    for (auto _ : state) {
        now += 1;
        ImpressionLogService::SaveNewImpression(Impression::Type::Interstitial, static_cast<int32_t>(now), 0.0123f);
    }
    state.counters["stored"] = static_cast<double>(ImpressionLogService::Log().impressions.size());

    Platform::Analytics::AnalyticsSdk::Close();
    context.reset();
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_SaveNewImpression)
    ->ArgName("kit")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
