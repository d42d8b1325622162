#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunProgram.h"
#include "TempFolder.h"

namespace {

std::string Here(const char* file) { return std::string(PUCKMERGE_ASSETS_DIR) + "/../tests/scenarios/pucks/" + file; }

// The chain layout and script, headless, with `output` (for instance "--trace FILE") added.
ProgramResult RunChain(const TempFolder& folder, const std::string& output) {
    return RunPuckmerge("sim --data-dir " + folder.path() + " --layout " + Here("chain_layout.json") + " --script " +
                        Here("chain_script.json") + " " + output + " --seed 1");
}

// Three launches straight up the field: the second 2 meets the first (4), the launched 4 then
// meets that 4 (8).
TEST(PuckScenario, LaunchesCauseAMergeChainInTheHeadlessRun) {
    TempFolder folder;
    const std::string trace = folder.File("trace.jsonl");
    const ProgramResult run = RunChain(folder, "--trace " + trace);
    ASSERT_EQ(run.status, 0) << run.output;

    std::ifstream in(trace);
    std::vector<nlohmann::json> puckEvents;
    int launches = 0;
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        if (j["kind"] != "event") continue;
        const std::string name = j["name"];
        if (name == "PucksControl.OnPuckLaunch") ++launches;
        if (name.rfind("Puck.", 0) == 0 && name != "Puck.OnCheckValueToComboMerge") puckEvents.push_back(j);
    }
    EXPECT_EQ(launches, 3);

    std::vector<int> wins;
    std::vector<std::string> firstMerge;
    int merges = 0;
    for (const auto& e : puckEvents) {
        const std::string name = e["name"];
        if (name == "Puck.OnWinValueCheck") wins.push_back(e["args"][0]);
        if (name == "Puck.OnMerge") ++merges;
        if (merges == 0 && name != "Puck.OnAddValueToSpawner") firstMerge.push_back(name);
        if (merges == 0 && name == "Puck.OnAddValueToSpawner" && e["args"][0] == 4) firstMerge.push_back(name);
    }
    EXPECT_EQ(merges, 2);
    EXPECT_EQ(wins, std::vector<int>({4, 8}));
    const std::vector<std::string> order = {"Puck.OnExplosion", "Puck.OnDestruction", "Puck.OnStartCombo",
                                            "Puck.OnRemoveValueOnSpawner", "Puck.OnRemoveValueOnSpawner",
                                            "Puck.OnAddValueToSpawner", "Puck.OnWinValueCheck"};
    EXPECT_EQ(firstMerge, order);
}

// The same chain seen through the field dump: the launched 2 that merged twice shows its 8 as
// large as the layout's 8, and nothing that is gone or hidden is left in the physics.
TEST(PuckScenario, TheDumpShowsTheChainsPucksAndOnlyDrawnColliders) {
    TempFolder folder;
    const std::string dump = folder.File("field.json");
    const ProgramResult run = RunChain(folder, "--dump " + dump);
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(dump);
    const auto field = nlohmann::json::parse(in);

    std::vector<int> eightMerges;
    for (const auto& p : field["pucks"]) {
        SCOPED_TRACE(p.dump());
        ASSERT_EQ(p["position"].size(), 3u);
        const double ratio = p["textPx"].get<double>() / p["diameterPx"].get<double>();
        EXPECT_GE(ratio, 0.25);
        EXPECT_LE(ratio, 0.5);
        if (p["value"] == 8) eightMerges.push_back(p["merges"]);
    }
    std::sort(eightMerges.begin(), eightMerges.end());
    EXPECT_EQ(eightMerges, std::vector<int>({0, 2}));
    EXPECT_EQ(field["pucks"].size(), 3u);  // the two 8s and the next control puck
    // Walls, and a merge area and an outline per puck.
    EXPECT_EQ(field["colliders"].size(), 4u + 2u * 3u);
    for (const auto& c : field["colliders"]) EXPECT_TRUE(c["drawn"].get<bool>()) << c.dump();
}

}  // namespace
