// The game killed as it writes its files: after every kill each file in the data folder still
// reads with the game's own reader, identifiers stay the same, progress and the impression log
// never go back, and the game starts again on what was left. The kill points are the file
// operations the game is seen to make (inotify), not moments of a clock: a first run shows
// which operations a stretch of play makes, then each is the kill point of a run of its own.
// The kill lands as the operation is reported, so at it or a few operations later.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "DataFolderAudit.h"
#include "FolderOperations.h"
#include "TempFolder.h"
#include "engine/core/AtomicFile.h"
#include "kit/KitTestSupport.h"
#include "platform/BuildSettings.h"

namespace {

using Robustness::ChildProcess;
using Robustness::DataFolderAudit;
using Robustness::FolderOperation;
using Robustness::FolderOperations;
using Robustness::FolderState;

// The stretch of play each run may reach: start-up saves, ads with the impression log stored
// twice, and a level won and stored. Told by file operations and what they stored, not by time,
// so a slow (sanitizer) or busy build covers the same play as a fast one.
const std::string STRETCH_END = "ad_impression_log.json rename to";
constexpr int STRETCH_END_TIMES = 2;
const std::string PROGRESS_STORED = "prefs.json rename to";
constexpr int MOST_OPERATIONS = 3000;  // a stretch that never ends is cut here
// Only a game that stopped writing (hung or ended) is waited for this long.
constexpr int SILENCE_MS = 20000;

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
    FolderOperations operations(data.path());
    ASSERT_TRUE(operations.watching());

    struct KillPoint {
        std::string kind;  // file and operation
        int occurrence;    // counted within the run
        int at;            // operations before it in run 0
    };
    // A run that is this far past where run 0 met its point will not meet it (a first start's
    // operations, files created once): it is killed where it is.
    constexpr int PAST_POINT = 10;
    std::vector<KillPoint> points;  // filled by the first run
    FolderState before;
    int killedRunning = 0, crashed = 0, withImpressions = 0, reached = 0, firstStartOnly = 0;
    // Run 0 is killed at the end of the stretch; run i > 0 at the i-th kill point run 0 saw.
    for (size_t run = 0; run == 0 || run <= points.size(); ++run) {
        if (run > 0 && points[run - 1].kind.ends_with(" create")) {
            // A file that exists now is not created again: a first start's operation.
            const std::string name = points[run - 1].kind.substr(0, points[run - 1].kind.size() - 7);
            if (std::filesystem::exists(std::filesystem::path(data.path()) / name)) {
                ++firstStartOnly;
                continue;
            }
        }
        operations.Clear();
        ChildProcess game = Game(static_cast<int>(run) + 1);
        ASSERT_TRUE(game.started());
        std::map<std::string, int> seen;
        std::vector<std::string> order;
        FolderOperation op;
        bool hit = false;
        std::map<std::string, int> firstAt;
        const int last = run == 0 ? MOST_OPERATIONS : std::min(MOST_OPERATIONS, points[run - 1].at + PAST_POINT);
        bool levelStored = run > 0;  // only run 0 plays the whole stretch
        for (int n = 0; n < last && !hit && (seen[STRETCH_END] < STRETCH_END_TIMES || !levelStored) &&
                        operations.Next(op, SILENCE_MS);) {
            if (!levelStored && op.Kind() == PROGRESS_STORED) {
                FolderState stored;
                Robustness::DataFolderAudit(data.path()).Check(stored);
                levelStored = stored.shownLevel > 1;
            }
            // The log's lines are appends that no reader depends on: one kill point, not many.
            if (op.Kind() == "puckmerge.log write" && seen[op.Kind()] > 0) continue;
            const int count = ++seen[op.Kind()];
            if (count == 1) order.push_back(op.Kind()), firstAt[op.Kind()] = n;
            if (count == 3) firstAt[op.Kind() + " #3"] = n;
            hit = run > 0 && op.Kind() == points[run - 1].kind && count == points[run - 1].occurrence;
            ++n;
        }
        const bool wasRunning = game.Kill();
        const std::string where = run == 0 ? "the end of the stretch" : points[run - 1].kind + " #" + std::to_string(points[run - 1].occurrence);
        killedRunning += wasRunning;
        reached += hit;
        // A crash of its own is one more abrupt end for the files to survive; that the bot
        // must not crash is BotRunTest's business.
        if (!wasRunning && game.signal() == 0) {
            ASSERT_EQ(game.Wait(), 0) << "run " << run << " failed\n" << Output();
        }
        crashed += !wasRunning && game.signal() != 0;
        if (run == 0) {
            // Every operation once; saves that come again (a level's end) also at their third time,
            // when earlier levels are stored.
            for (const std::string& kind : order) {
                points.push_back({kind, 1, firstAt[kind]});
                if (seen[kind] >= 3 && kind.ends_with("rename to")) points.push_back({kind, 3, firstAt[kind + " #3"]});
            }
            RecordProperty("kill_points", static_cast<int>(points.size()));
        }

        FolderState now;
        const auto problems = Robustness::DataFolderAudit(data.path()).Check(now, &before);
        for (const auto& p : problems) ADD_FAILURE() << "after the kill at " << where << " (run " << run << "): " << p;
        if (!problems.empty()) break;
        withImpressions += now.impressions > 0;
        before = now;
    }
    const int kills = static_cast<int>(points.size()) + 1 - firstStartOnly;
    EXPECT_GE(points.size(), 8u) << "the first run saw few file operations";
    EXPECT_GE(killedRunning + crashed, kills * 3 / 4) << "most kills must land while the game runs";
    // A later run starts on stored files and shifts its operations against run 0's, so some
    // points pass unmet within PAST_POINT; those runs are still killed mid-play.
    EXPECT_GE(reached, kills / 3) << "few kill points were met in their runs";
    RecordProperty("first_start_points_skipped", firstStartOnly);
    RecordProperty("kill_points_reached", reached);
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
