#pragma once
// A fresh process for the services: temporary data folder, a game on a controllable real-time
// clock (its own ads, analytics and impression log), clean statics of the kit and the SDKs,
// the kit marked started (so its events reach the native kit's file), and the log lines collected.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Connection.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "kit/Velmora.h"
#include "platform/BuildSettings.h"
#include "platform/ads/AdNetwork.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/nativekit/VelmoraJava.h"
#include "services/ads/AdsService.h"
#include "services/ads/ApplovinMax.h"
#include "services/analytics/AnalyticsService.h"
#include "services/impressions/ImpressionHelper.h"
#include "services/impressions/ImpressionLogService.h"

namespace ServicesTest {

struct KitEvent {
    std::string name;
    int level = 0;
    std::string context;
};

struct LogLine {
    std::string message;
    Engine::LogLevel level;
};

class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        StartGame();
        folder = std::make_unique<TempFolder>();
        Platform::BuildSettings::Reload();
        ResetStatics();
        UseKit();
    }
    void TearDown() override {
        logConnection.Disconnect();
        ResetStatics();
        folder.reset();
        context.reset();
        runtime = nullptr;
    }
    static void ResetStatics() {
        Platform::Analytics::AnalyticsSdk::Close();
    }
    // The game ends and a new one starts on the same data folder and clocks, as after a restart
    // of the process: what the services kept in memory is gone.
    void RestartGame() {
        Engine::Prefs::Save();  // as the game's exit does
        logConnection.Disconnect();
        context.reset();
        StartGame();
    }

    // One frame with the real-time clock at `seconds`; game time moves as much (at most 0.333 s).
    void FrameAt(double seconds) {
        const double dt = seconds > realNow ? seconds - realNow : 1 / 60.0;
        realNow = seconds;
        runtime->Frame(static_cast<float>(dt));
    }
    // Frames of `step` real seconds until `seconds` have passed.
    void Run(double seconds, double step = 0.05) {
        const double end = realNow + seconds;
        while (realNow + 1e-9 < end) FrameAt(std::min(end, realNow + step));
    }

    // An ad network that answers at once and fills every request, with an adapter started
    // and both formats loaded.
    Services::Ads::ApplovinMax* StartAdapter(Platform::Ads::AdNetworkSettings settings = Quick()) {
        Platform::Ads::AdNetwork::Configure(settings);
        auto* object = runtime->CreateObject("Ads");
        auto* adapter = object->AddComponent<Services::Ads::ApplovinMax>();
        Run(0.2);
        return adapter;
    }
    static Platform::Ads::AdNetworkSettings Quick() {
        Platform::Ads::AdNetworkSettings s;
        s.initLatencySeconds = 0;
        s.interstitial.loadLatencySeconds = 0;
        s.rewarded.loadLatencySeconds = 0;
        return s;
    }

    std::vector<KitEvent> KitEvents() const {
        std::vector<KitEvent> out;
        auto text = Engine::ReadWholeFile(folder->File(Platform::NativeKit::VelmoraJava::EVENTS_FILE));
        if (!text) return out;
        std::istringstream lines(*text);
        for (std::string line; std::getline(lines, line);) {
            auto j = nlohmann::json::parse(line);
            if (j["call"] != "SendEvent") continue;
            out.push_back({j["args"][0].get<std::string>(), j["args"][1].get<int>(), j["args"][3].get<std::string>()});
        }
        return out;
    }
    // The ad moments only, without the impression log's earnings and milestones.
    std::vector<std::string> AdKitEventNames() const {
        auto names = KitEventNames();
        std::erase_if(names, [](const std::string& n) {
            return n.starts_with("ads_") || n.starts_with("imp_") || n.starts_with("ltv_");
        });
        return names;
    }
    std::vector<std::string> KitEventNames() const {
        std::vector<std::string> names;
        for (auto& e : KitEvents()) names.push_back(e.name);
        return names;
    }
    static std::vector<Platform::Analytics::RecordedCall> SdkEvents() {
        auto calls = Platform::Analytics::AnalyticsSdk::Calls();
        std::erase_if(calls, [](auto& c) { return c.kind != Platform::Analytics::RecordedCall::Kind::Event; });
        return calls;
    }
    static std::vector<std::string> SdkEventNames() {
        std::vector<std::string> names;
        for (auto& e : SdkEvents()) names.push_back(e.name);
        return names;
    }
    int CountLogs(const std::string& message) const {
        return static_cast<int>(std::count_if(logs.begin(), logs.end(), [&](auto& l) { return l.message == message; }));
    }
    bool HasLogStartingWith(const std::string& prefix) const {
        return std::any_of(logs.begin(), logs.end(), [&](auto& l) { return l.message.starts_with(prefix); });
    }

    // The game's kit as if started: its events are sent, its settings go to the test's folder.
    void UseKit() {
        Velmora::Current().initialized = true;
        Velmora::Current().velmoraSavePath = folder->File(Velmora::SETTINGS_FILE);
    }
    void StartGame() {
        context = std::make_unique<Engine::Context>();
        runtime = &context->runtime();
        if (folder) {
            Engine::DataFolder::Use(folder->path());
            Engine::Prefs::Load();
            UseKit();
        }
        logConnection = Engine::Log::MessageReceived().Connect([this](const std::string& m, const std::string&, Engine::LogLevel l) {
            logs.push_back({m, l});
        });
        runtime->SetRealClock([this] { return realNow; });
        Game::TrackingModule::Impressions::ImpressionHelper::SetUnixClock([this] { return unixNow; });
    }

    std::unique_ptr<TempFolder> folder;
    std::unique_ptr<Engine::Context> context;
    Engine::Connection logConnection;
    Engine::Runtime* runtime = nullptr;
    std::vector<LogLine> logs;
    double realNow = 0;
    double unixNow = 1'700'000'000;
};

}  // namespace ServicesTest
