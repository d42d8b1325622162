// The game identifier and the version name the configuration cache in the data folder:
// `PUCKMERGE_GAME_ID='x/../../ESCAPED'` wrote it outside. They are checked at start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RunProgram.h"
#include "TempFolder.h"
#include "platform/BuildSettings.h"

namespace {

// Each refused row breaks one rule, and its `problem` is a piece of the message that must name it.
// The last identifier is made of hex digits throughout but has 66 characters, two over the limit.
TEST(BuildSettingsNames, TextsThatNameFilesHaveTheirShape) {
    struct Case {
        const char* gameId;
        const char* version;
        const char* problem;  // "" when accepted
    } cases[] = {
        {"5f3c9a1e7b2d4c68a0e9f1b3d7c5a2e4", "1.0.0", ""},
        {"5F3C9A", "2.1.0-beta+7", ""},
        {"x/../../ESCAPED", "1.0.0", "game identifier"},
        {"5f3c9a1e", "1.0/../../x", "application version"},
        {"5f3c9a1e", "1.0\n[error] forged", "application version"},
        {"5f3c9a1e7b2d4c68a0e9f1b3d7c5a2e45f3c9a1e7b2d4c68a0e9f1b3d7c5a2e4ff", "1.0.0", "at most 64"},
    };
    for (const Case& c : cases) {
        Platform::BuildSettings settings;
        settings.gameId = c.gameId;
        settings.appVersion = c.version;
        const std::string problem = settings.Problem();
        if (!*c.problem) {
            EXPECT_EQ(problem, "") << c.gameId << " " << c.version;
            continue;
        }
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        // The version with a line break would otherwise put "[error] forged" on a line of its own
        // in the output.
        EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line: " << problem;
    }
}

TEST(BuildSettingsNames, AGameIdentifierThatLeavesTheFolderStopsTheGameAtStart) {
    TempFolder dir;
    // Two folders deep on purpose: `x/../../ESCAPED` climbs one level above `data`, which is still
    // inside `dir`, so a file written there would be found by the walk below.
    const std::string data = dir.File("a/b/data");
    const ProgramResult r =
        RunProgram("PUCKMERGE_GAME_ID='x/../../ESCAPED' " + std::string(PUCKMERGE_BINARY) + " sim --seconds 1 --data-dir " + data);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("The game identifier"), std::string::npos) << r.output;
    // Walks the whole temporary folder and not just `data`, since a stray file would lie beside
    // it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().string().find("ESCAPED"), std::string::npos) << entry.path();
}

}  // namespace
