#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TempFolder.h"

namespace {

// Runs the real binary; returns its exit code and fills `out` with what it printed.
int RunBinary(const std::string& args, std::string& out) {
    FILE* p = ::popen((std::string(PUCKMERGE_BINARY) + " " + args + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LevelsCheck, AllThirtyThreeLayoutsPass) {
    std::string out;
    EXPECT_EQ(RunBinary("levels check", out), 0) << out;
    EXPECT_NE(out.find("33 layout(s) OK"), std::string::npos) << out;
}

// The check reads the files; this builds each layout in the game, where references resolve.
TEST(LevelsCheck, EveryLayoutBuildsInTheGameWithoutAnError) {
    for (int level = 1; level <= 33; ++level) {
        TempFolder folder;
        std::string out;
        ASSERT_EQ(RunBinary("sim --level " + std::to_string(level) + " --seconds 1.5 --data-dir " + folder.path(), out), 0)
            << out;
        std::istringstream lines(out);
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
    std::string out;
    EXPECT_EQ(RunBinary("levels check " + broken, out), 1) << out;
    EXPECT_NE(out.find(broken), std::string::npos) << out;
    EXPECT_NE(out.find("component 'FailController', field 'warningValue'"), std::string::npos) << out;
}

TEST(LevelsCheck, TooFewCountingIceForTheSecondGoal) {
    TempFolder folder;
    std::ifstream in(std::string(PUCKMERGE_ASSETS_DIR) + "/layouts/layout_02.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t at; (at = text.find("\"isSendCounterEvent\": true")) != std::string::npos;)
        text.replace(at, 26, "\"isSendCounterEvent\": false");
    const std::string broken = folder.File("layout_02.json");
    std::ofstream(broken) << text;
    std::string out;
    EXPECT_EQ(RunBinary("levels check " + broken, out), 1) << out;
    EXPECT_NE(out.find("needs 12 counting ice blocks, found 0"), std::string::npos) << out;
}

}  // namespace
