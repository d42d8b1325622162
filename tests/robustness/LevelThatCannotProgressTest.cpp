// Headless runs that cannot get anywhere must end, and say why: a level that cannot be built
// is an error, and the bot gives up a level in which it cannot make progress.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "RunProgram.h"
#include "TempFolder.h"
#include "engine/core/AtomicFile.h"
#include "platform/BuildSettings.h"

namespace {

// Layout 1 with `change` applied, written into `folder`.
std::string LayoutOne(const TempFolder& folder, const std::function<void(nlohmann::json&)>& change) {
    // A file that cannot be read parses as an empty object here, so the parse does not throw and
    // the trouble shows up later in the run's output.
    auto layout = nlohmann::json::parse(
        Engine::ReadWholeFile(Platform::BuildSettings::AssetsDir() + "/layouts/layout_01.json").value_or("{}"));
    change(layout);
    const std::string path = folder.File("layout.json");
    std::ofstream(path) << layout.dump();
    return path;
}

TEST(LevelThatCannotProgress, EndsTheRunWithAReason) {
    TempFolder files;
    // Only the first component of the child named "Spawners" is touched, so this relies on the
    // order in the layout file. Children without a name fall back to "" and are skipped.
    const std::string emptyQueue = LayoutOne(files, [](nlohmann::json& l) {
        for (auto& child : l["objects"][0]["children"])
            if (child.value("name", "") == "Spawners") child["components"][0]["pucksQueue"] = nlohmann::json::array();
    });
    // This is valid JSON whose component type does not exist, so the run gets past parsing and
    // fails while building.
    const std::string unbuildable = files.File("unbuildable.json");
    std::ofstream(unbuildable) << R"({"objects": [{"name": "Layout", "components": [{"type": "NoSuchComponent"}]}]})";
    struct Case {
        std::string env, args;
        int status;
        std::string line;
    };
    // Status 3 is the bot giving up and status 1 an error before play. The env text ends in a
    // space because it is put straight in front of the program's path on the command line.
    for (const Case& c : {
             Case{"", "--level 1 --bot-moves 2", 3, "PlaytestBot: gave up level 1 (layout 1): 2 moves without a win or a loss"},
             Case{"", "--layout " + emptyQueue, 3, "PlaytestBot: gave up level 1 (layout 1): no shot could be made for 60 s"},
             Case{"", "--layout " + unbuildable, 1, "Level cannot be built: the layout " + unbuildable + " did not load"},
             Case{"PUCKMERGE_ASSETS=" + files.File("no-assets") + " ", "", 1, "/scenes/Loader.json is missing"},
         }) {
        // Each case gets its own data folder, so no stored level carries over into the next run.
        TempFolder data;
        const ProgramResult r =
            RunProgram(c.env + PUCKMERGE_BINARY + " sim --bot --bot-threads 2 --data-dir " + data.path() + " " + c.args);
        EXPECT_EQ(r.status, c.status) << c.env << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.line), std::string::npos) << c.env << c.args << "\n" << r.output;
    }
}

TEST(LevelThatCannotProgress, AStoredLevelOutsideTheCycleMapsIntoIt) {
    TempFolder data;
    // Both keys hold 40, which is past the last layout; with 33 layouts in the cycle it becomes 40
    // - 33 = 7.
    ASSERT_EQ(Engine::WriteFileAtomically(data.File("prefs.json"), R"({"ints":{"Level":40,"Level_GUI":40,"Tutor":1}})"), "");
    const ProgramResult r = RunPuckmerge("sim --seconds 2 --data-dir " + data.path());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Stored level 40 is outside 1 to 33; playing layout 7"), std::string::npos) << r.output;
    // The mapped level must also reach the stored file, not just the log line.
    const auto prefs = nlohmann::json::parse(Engine::ReadWholeFile(data.File("prefs.json")).value_or("{}"), nullptr, false);
    EXPECT_EQ(prefs["ints"]["Level"], 7) << prefs.dump();
}

}  // namespace
