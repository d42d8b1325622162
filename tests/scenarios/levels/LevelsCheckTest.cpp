#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RunProgram.h"
#include "TempFolder.h"

namespace {

TEST(LevelsCheck, AllThirtyThreeLayoutsPass) {
    const ProgramResult run = RunPuckmerge("levels check");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("33 layout(s) OK"), std::string::npos) << run.output;
}

// The check reads the files; this builds each layout in the game, where references resolve.
TEST(LevelsCheck, EveryLayoutBuildsInTheGameWithoutAnError) {
    for (int level = 1; level <= 33; ++level) {
        TempFolder folder;
        const ProgramResult run =
            RunPuckmerge("sim --level " + std::to_string(level) + " --seconds 1.5 --data-dir " + folder.path());
        ASSERT_EQ(run.status, 0) << run.output;
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("[error]") && line.find("no configuration host is set") == std::string::npos)
                ADD_FAILURE() << "level " << level << ": " << line;
    }
}

TEST(LevelsCheck, BrokenCopyNamesFileAndField) {
    TempFolder folder;
    const std::string original = std::string(PUCKMERGE_ASSETS_DIR) + "/layouts/layout_12.json";
    std::ifstream in(original);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "\"warningValue\":";
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    text.insert(at + from.size(), " \"many\",\"x\":");  // a string where a number belongs
    const std::string broken = folder.File("layout_12.json");
    std::ofstream(broken) << text;
    const ProgramResult run = RunPuckmerge("levels check " + broken);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(broken), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("component 'FailController', field 'warningValue'"), std::string::npos) << run.output;
}

TEST(LevelsCheck, TooFewCountingIceForTheSecondGoal) {
    TempFolder folder;
    std::ifstream in(std::string(PUCKMERGE_ASSETS_DIR) + "/layouts/layout_02.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t at; (at = text.find("\"isSendCounterEvent\": true")) != std::string::npos;)
        text.replace(at, 26, "\"isSendCounterEvent\": false");
    const std::string broken = folder.File("layout_02.json");
    std::ofstream(broken) << text;
    const ProgramResult run = RunPuckmerge("levels check " + broken);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("needs 12 counting ice blocks, found 0"), std::string::npos) << run.output;
}

}  // namespace
