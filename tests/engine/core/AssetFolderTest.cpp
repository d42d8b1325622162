#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "engine/core/AssetFolder.h"

namespace {

namespace fs = std::filesystem;
using Engine::AssetFolder::Facts;

// Lays out an install tree, a build folder and a source tree, each able to hold assets.
struct Trees {
    TempFolder root;
    std::string prefix = root.File("usr"), build = root.File("build"), source = root.File("src/assets");

    Trees() {
        for (const auto& dir : {prefix + "/bin", prefix + "/share", build + "/tests", source}) fs::create_directories(dir);
    }
    static void PutAssets(const std::string& folder) {
        fs::create_directories(folder);
        std::ofstream(folder + "/build_settings.json") << "{}";
    }
    Facts At(const std::string& executable) const {
        Facts f;
        f.executable = executable;
        f.buildDir = build;
        f.sourceAssets = source;
        return f;
    }
};

}  // namespace

TEST(AssetFolder, InstallTreeThenSourceTreeOnlyFromTheBuildFolder) {
    Trees t;
    Trees::PutAssets(t.source);
    struct Case {
        const char* name;
        std::string executable;
        bool installed;     // the install tree holds assets
        std::string expect;  // empty: nothing found
        size_t tried;        // folders looked at
    };
    const std::string installed = t.prefix + "/share/puckmerge";
    for (const Case& c : {
             Case{"installed program", t.prefix + "/bin/puckmerge", true, installed, 1},
             Case{"program in its build folder", t.build + "/puckmerge", false, t.source, 2},
             Case{"test program deeper in the build folder", t.build + "/tests/puckmerge_tests", false, t.source, 2},
             // A copy outside the build folder never reads the tree it was built from.
             Case{"copy elsewhere", t.root.File("elsewhere/puckmerge"), false, "", 1},
             Case{"prefix without assets", t.prefix + "/bin/puckmerge", false, "", 1},
         }) {
        fs::remove_all(installed);
        if (c.installed) Trees::PutAssets(installed);
        const auto choice = Engine::AssetFolder::Choose(t.At(c.executable));
        EXPECT_EQ(choice.path, c.expect) << c.name;
        EXPECT_EQ(choice.tried.size(), c.tried) << c.name;
    }
}

TEST(AssetFolder, EnvironmentChoosesOverEverything) {
    Trees t;
    Trees::PutAssets(t.prefix + "/share/puckmerge");
    Facts f = t.At(t.prefix + "/bin/puckmerge");
    f.environment = t.root.File("mine");
    const auto choice = Engine::AssetFolder::Choose(f);
    EXPECT_EQ(choice.path, f.environment);
    EXPECT_EQ(choice.tried, std::vector<std::string>{f.environment});
}

TEST(AssetFolder, FolderWithoutBuildSettingsDoesNotCount) {
    Trees t;
    fs::create_directories(t.prefix + "/share/puckmerge/scenes");  // an empty leftover
    Trees::PutAssets(t.source);
    Facts f = t.At(t.prefix + "/bin/puckmerge");
    f.buildDir = t.prefix;  // a build folder laid out like an install tree
    const auto choice = Engine::AssetFolder::Choose(f);
    EXPECT_EQ(choice.path, t.source);
    EXPECT_EQ(choice.tried.size(), 2u);
}
