// The bot's field clear, in whole headless runs: it presses the clear button when the fail
// warning shows, no more often than `--bot-clears` allows per level, waits out the rewarded ad
// instead of shooting under it, and by default never presses it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunProgram.h"
#include "TempFolder.h"
#include "engine/core/AtomicFile.h"

namespace {

using nlohmann::json;

// The first layout with its warning at the first reporting sensor and no modal screen, so that
// every game is warned early and the clear is the only thing that can answer it.
std::string WarnedLayout(const TempFolder& folder) {
    json layout = json::parse(Engine::ReadWholeFile(std::string(PUCKMERGE_ASSETS_DIR) + "/layouts/layout_01.json").value_or(""),
                              nullptr, false);
    for (json& child : layout["objects"][0]["children"])
        if (child.contains("components"))
            for (json& component : child["components"])
                if (component["type"] == "FailController") component["warningValue"] = 0, component["criticalValue"] = 9;
    const std::string path = folder.File("warned_layout.json");
    std::ofstream(path) << layout.dump(1);
    return path;
}

struct LevelSeen {
    int presses = 0;          // clicks of "clear_field"
    int clears = 0;           // "ClearField.OnGetPuckValues"
    int boosters = -1;        // the level's used_booster_count as reported at its end
    int shotsUnderAd = 0;     // launches between a press and its clear
    bool ended = false;
};

// One entry per "Game" scene load, in order.
std::vector<LevelSeen> ReadLevels(const std::string& tracePath) {
    std::vector<LevelSeen> levels;
    std::ifstream in(tracePath);
    std::string line;
    bool waitingForClear = false;
    while (std::getline(in, line)) {
        const json j = json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        const std::string kind = j.value("kind", ""), name = j.value("name", "");
        if (kind == "scene" && name == "Game") levels.emplace_back();
        if (levels.empty()) continue;
        LevelSeen& level = levels.back();
        if (kind == "ui" && name == "click" && j["args"] == json::array({"clear_field"})) ++level.presses, waitingForClear = true;
        if (name == "ClearField.OnGetPuckValues") ++level.clears, waitingForClear = false;
        if (name == "PucksControl.OnPuckLaunch" && waitingForClear) ++level.shotsUnderAd;
        if (name == "AnalyticsSdk.LogEvent" && (j["args"][0] == "level_complete" || j["args"][0] == "level_fail")) {
            level.boosters = j["args"][1].value("used_booster_count", -1);
            level.ended = true;
        }
    }
    return levels;
}

TEST(BotFieldClear, PressesWhenWarnedAtMostItsClearsPerLevelAndNeverByDefault) {
    TempFolder work;
    const std::string layout = WarnedLayout(work);
    const std::string adsWaitingForClose = work.File("ads.json");
    std::ofstream(adsWaitingForClose) << R"({"waitForCloseButton":true})";
    struct Case {
        std::string options;
        int clearsPerLevel;
    };
    for (const Case& c : {Case{"", 0}, Case{"--bot-clears 1", 1},
                          // The ad stays until its close button is pressed: the bot presses it.
                          Case{"--bot-clears 1 --ads " + adsWaitingForClose, 1}}) {
        SCOPED_TRACE(c.options);
        TempFolder data;
        const std::string trace = data.File("trace.jsonl");
        const ProgramResult run = RunPuckmerge("sim --bot --layout " + layout + " --levels 2 --seed 2 --seconds 900 --data-dir " +
                                               data.path() + " --trace " + trace + " " + c.options);
        ASSERT_EQ(run.status, 0) << run.output;
        const std::vector<LevelSeen> levels = ReadLevels(trace);
        ASSERT_GE(levels.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE("level " + std::to_string(i + 1));
            EXPECT_TRUE(levels[i].ended) << run.output;
            EXPECT_EQ(levels[i].presses, c.clearsPerLevel);
            EXPECT_EQ(levels[i].clears, c.clearsPerLevel) << "each press watched to its reward";
            EXPECT_EQ(levels[i].boosters, c.clearsPerLevel);
            EXPECT_EQ(levels[i].shotsUnderAd, 0);
        }
    }
}

}  // namespace
