/*
 * Finds the assets folder in two steps: Current gathers the facts about this process, and Choose
 * decides from those facts and the files on disk. Path and Problem both run the lookup afresh, so
 * they follow the same rules and keep no state between calls.
 */
#include "engine/core/AssetFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace Engine::AssetFolder {

namespace fs = std::filesystem;

namespace {

// A folder holds assets when it has the build settings every run reads first.
bool HoldsAssets(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / "build_settings.json", ec);
}

// Compares whole path components after resolving links, so /work/build-old/app is not inside
// /work/build.
bool Inside(const fs::path& file, const fs::path& folder) {
    std::error_code ec;
    const fs::path f = fs::weakly_canonical(file, ec), d = fs::weakly_canonical(folder, ec);
    if (ec || d.empty()) return false;
    auto [end, unused] = std::mismatch(d.begin(), d.end(), f.begin(), f.end());
    return end == d.end();
}

// For /opt/bin/puckmerge and ../share/puckmerge this gives /opt/share/puckmerge. weakly_canonical
// also accepts a folder that does not exist.
fs::path InstallTree(const Facts& facts) {
    std::error_code ec;
    return fs::weakly_canonical(fs::path(facts.executable).parent_path() / facts.installRelative, ec);
}

}  // namespace

Choice Choose(const Facts& facts) {
    Choice choice;
    // A folder set by hand is taken without looking for build_settings.json, and no other place is
    // tried after it.
    if (!facts.environment.empty()) {
        choice.tried.push_back(facts.environment);
        choice.path = facts.environment;
        return choice;
    }
    if (!facts.executable.empty()) {
        const fs::path installed = InstallTree(facts);
        choice.tried.push_back(installed.string());
        if (HoldsAssets(installed)) {
            choice.path = installed.string();
            return choice;
        }
        if (!facts.buildDir.empty() && !facts.sourceAssets.empty() && Inside(facts.executable, facts.buildDir)) {
            choice.tried.push_back(facts.sourceAssets);
            if (HoldsAssets(facts.sourceAssets)) choice.path = facts.sourceAssets;
        }
    }
    return choice;
}

Facts Current() {
    Facts facts;
    if (const char* dir = std::getenv("PUCKMERGE_ASSETS"); dir && *dir) facts.environment = dir;
    std::error_code ec;
    // If the link cannot be read the path stays empty, and Choose then skips both the install tree
    // and the source tree.
    facts.executable = fs::read_symlink("/proc/self/exe", ec).string();
#ifdef PUCKMERGE_INSTALL_ASSETS
    facts.installRelative = PUCKMERGE_INSTALL_ASSETS;
#endif
#ifdef PUCKMERGE_BUILD_DIR
    facts.buildDir = PUCKMERGE_BUILD_DIR;
#endif
#ifdef PUCKMERGE_ASSETS_DIR
    facts.sourceAssets = PUCKMERGE_ASSETS_DIR;
#endif
    return facts;
}

std::string Path() {
    const Facts facts = Current();
    Choice choice = Choose(facts);
    if (!choice.path.empty()) return choice.path;
    // Without a known executable there is no install tree to name, so this falls back to "assets"
    // in the working directory.
    return facts.executable.empty() ? std::string("assets") : InstallTree(facts).string();
}

std::string Problem() {
    const Choice choice = Choose(Current());
    if (!choice.path.empty()) return "";
    std::string tried;
    for (const auto& t : choice.tried) tried += (tried.empty() ? "" : ", ") + t;
    return "The game's assets were not found (looked in " + (tried.empty() ? std::string("no folder") : tried) +
           "); set PUCKMERGE_ASSETS to the assets folder";
}

}  // namespace Engine::AssetFolder
