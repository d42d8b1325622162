// The game killed at random moments while it plays and saves: after every kill each file in
// the data folder still reads with the game's own reader, identifiers stay the same, progress
// and the impression log never go back, and the game starts again on what was left.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "DataFolderAudit.h"
#include "TempFolder.h"
#include "engine/core/AtomicFile.h"
#include "kit/KitTestSupport.h"
#include "platform/BuildSettings.h"

namespace {

using Robustness::ChildProcess;
using Robustness::DataFolderAudit;
using Robustness::FolderState;

constexpr int KILLS = 16;
// Up to a few levels of play: start-up saves come early, the impression log after a level.
// A sanitizer build plays several times slower, so its runs get longer before the kill.
#if defined(__SANITIZE_ADDRESS__)
constexpr int SLOWDOWN = 4;
#else
constexpr int SLOWDOWN = 1;
#endif
constexpr int FIRST_DELAY_MS = 30, LAST_DELAY_MS = 5000 * SLOWDOWN;

// The bundled configuration with every pause between ads removed, so that each level ends in
// an interstitial and a write of the impression log.
std::string DocumentWithoutAdPauses() {
    Engine::Context context;  // the build settings as a game of this build reads them
    const auto& s = Platform::BuildSettings::Current();
    const std::string bundled = Platform::BuildSettings::AssetsDir() + "/kit/GameConfig_" + s.gameId + "_" + s.appVersion;
    auto doc = nlohmann::json::parse(Engine::ReadWholeFile(bundled).value_or("{}"), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) doc = nlohmann::json::object();
    for (const char* k : {"skipAfterAppStart", "skipAfterAnyInterstitial", "skipAfterAnyRewarded"})
        doc["game_config"]["adConfig"][k] = 0;
    doc["version"] = "robustness";
    return doc.dump();
}

class KillWhileSaving : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Engine::WriteFileAtomically(work.File("config.json"), DocumentWithoutAdPauses()), "");
        // Short, always-filled ads: many impressions per second of play.
        ASSERT_EQ(Engine::WriteFileAtomically(data.File("ad_network.json"),
                                              R"({"initLatencySeconds":0.01,"interstitial":{"loadLatencySeconds":0.05,)"
                                              R"("durationSeconds":0.2},"rewarded":{"loadLatencySeconds":0.05,"durationSeconds":0.2}})"),
                  "");
    }
    void TearDown() override {
        unsetenv("PUCKMERGE_CONFIG_HOST");
        Platform::BuildSettings::Reload();
    }

    // The bot with more levels than any run lives to play.
    ChildProcess Game(int seed) {
        return ChildProcess({PUCKMERGE_BINARY, "sim", "--bot", "--levels", "1000", "--data-dir",
                             data.path(), "--seed", std::to_string(seed)},
                            work.File("game-output.txt"));
    }
    std::string Output() const { return Engine::ReadWholeFile(work.File("game-output.txt")).value_or(""); }

    TempFolder work;  // outside the data folder: the served document and the game's output
    TempFolder data;
};

TEST_F(KillWhileSaving, EveryFileReadsAfterEachKillAndNothingGoesBack) {
    KitTest::ConfigServer server({"--mode", "ok", "--document", work.File("config.json")});
    ASSERT_GT(server.port, 0);
    setenv("PUCKMERGE_CONFIG_HOST", server.Url().c_str(), 1);

    std::mt19937 random(20261222);  // fixed: a failure replays with the same delays
    std::uniform_int_distribution<int> delayMs(FIRST_DELAY_MS, LAST_DELAY_MS);
    FolderState before;
    int killedRunning = 0, crashed = 0, withImpressions = 0;
    for (int i = 0; i < KILLS; ++i) {
        const int delay = delayMs(random);
        ChildProcess game = Game(i + 1);
        ASSERT_TRUE(game.started());
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        const bool wasRunning = game.Kill();
        killedRunning += wasRunning;
        // A crash of its own is one more abrupt end for the files to survive; that the bot
        // must not crash is BotRunTest's business.
        if (!wasRunning && game.signal() == 0) {
            ASSERT_EQ(game.Wait(), 0) << "run " << i << " failed\n" << Output();
        }
        crashed += !wasRunning && game.signal() != 0;

        FolderState now;
        const auto problems = DataFolderAudit(data.path()).Check(now, &before);
        for (const auto& p : problems) ADD_FAILURE() << "after kill " << i << " at " << delay << " ms: " << p;
        if (!problems.empty()) break;
        withImpressions += now.impressions > 0;
        before = now;
    }
    EXPECT_GE(killedRunning + crashed, KILLS * 3 / 4) << "most kills must land while the game runs";
    RecordProperty("runs_that_crashed_before_the_kill", crashed);
    // The runs did save, so the checks above read real files.
    EXPECT_GT(before.shownLevel, 1);
    EXPECT_FALSE(before.deviceId.empty());
    EXPECT_GT(withImpressions, 0) << "no kill came after an ad was stored";
    RecordProperty("kills_with_an_impression_log", withImpressions);
    RecordProperty("leftover_temporaries", static_cast<int>(before.leftoverTemporaries));

    // What the kills left is a folder the game starts on and keeps (a run without the bot).
    ChildProcess last({PUCKMERGE_BINARY, "sim", "--seconds", "5", "--data-dir", data.path()}, work.File("game-output.txt"));
    EXPECT_EQ(last.Wait(), 0) << Output();
    FolderState end;
    const auto problems = DataFolderAudit(data.path()).Check(end, &before);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    EXPECT_EQ(end.shownLevel, before.shownLevel);
}

}  // namespace
