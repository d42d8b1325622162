// Where a run without --data-dir keeps its files: data under XDG_DATA_HOME, the log and crash
// reports under XDG_STATE_HOME, apart from an install's assets; and the one-time move of what
// an earlier version kept in ~/.local/share/puckmerge, which `cmake --install --prefix
// ~/.local` also fills with the assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RunProgram.h"
#include "TempFolder.h"
#include "engine/core/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* PROGRESS = R"({"floats": {}, "ints": {"Level": 7, "Level_GUI": 7, "Tutor": 1}, "strings": {}})";

ProgramResult RunAt(const TempFolder& home, const std::string& args) {
    return RunProgram("env -u XDG_DATA_HOME -u XDG_STATE_HOME -u DISPLAY -u WAYLAND_DISPLAY HOME=" + home.path() + " " +
                      PUCKMERGE_BINARY + " " + args);
}

TEST(DataFolderPlacement, DataAndStateFollowTheBaseDirectories) {
    TempFolder home;
    const ProgramResult r = RunAt(home, "sim --bot --seconds 2");
    ASSERT_EQ(r.status, 0) << r.output;
    const fs::path data = home.File(".local/share/net.puckmerge.game"), state = home.File(".local/state/net.puckmerge.game");
    EXPECT_TRUE(fs::exists(data / "prefs.json"));
    EXPECT_TRUE(fs::exists(state / "puckmerge.log"));
    EXPECT_FALSE(fs::exists(data / "puckmerge.log")) << "the log is state, not data";
    EXPECT_FALSE(fs::exists(home.File(".local/share/puckmerge"))) << "nothing in the assets' place";
}

TEST(DataFolderPlacement, DataAnEarlierVersionKeptBesideTheAssetsMovesOnce) {
    TempFolder home;
    const fs::path earlier = home.File(".local/share/puckmerge");
    fs::create_directories(earlier / "layouts");
    fs::create_directories(earlier / "crash_reports");
    Engine::WriteFileAtomically((earlier / "build_settings.json").string(), "{}");
    Engine::WriteFileAtomically((earlier / "layouts/layout_01.json").string(), "{}");
    Engine::WriteFileAtomically((earlier / "prefs.json").string(), PROGRESS);
    Engine::WriteFileAtomically((earlier / "puckmerge.log").string(), "[info] an earlier run\n");
    Engine::WriteFileAtomically((earlier / "crash_reports/old.txt").string(), "report");

    ASSERT_EQ(RunAt(home, "sim --bot --seconds 1").status, 0);
    const fs::path data = home.File(".local/share/net.puckmerge.game"), state = home.File(".local/state/net.puckmerge.game");
    const std::string prefs = Engine::ReadWholeFile((data / "prefs.json").string()).value_or("");
    EXPECT_NE(prefs.find("\"Level\": 7"), std::string::npos) << "the player's progress came along: " << prefs;
    EXPECT_NE(Engine::ReadWholeFile((state / "puckmerge.log").string()).value_or("").find("an earlier run"), std::string::npos);
    EXPECT_TRUE(fs::exists(state / "crash_reports/old.txt"));
    // The assets stay where the install put them; the data is gone from there.
    EXPECT_TRUE(fs::exists(earlier / "build_settings.json"));
    EXPECT_TRUE(fs::exists(earlier / "layouts/layout_01.json"));
    EXPECT_FALSE(fs::exists(earlier / "prefs.json"));

    // Only the first time: a file that appears there later is not the game's to take.
    Engine::WriteFileAtomically((earlier / "prefs.json").string(), "{}");
    ASSERT_EQ(RunAt(home, "sim --bot --seconds 1").status, 0);
    EXPECT_TRUE(fs::exists(earlier / "prefs.json"));
    EXPECT_NE(Engine::ReadWholeFile((data / "prefs.json").string()).value_or("").find("\"Level\""), std::string::npos);
}

}  // namespace
