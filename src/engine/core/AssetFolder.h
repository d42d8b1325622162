#pragma once
// The read-only assets (templates, scenes, layouts, pictures, build settings). Looked up in
// this order:
//   1. PUCKMERGE_ASSETS, when set: another assets folder chosen by hand;
//   2. the install tree around the executable: <prefix>/share/puckmerge for <prefix>/bin/puckmerge;
//   3. the source tree's assets, but only for a program that runs from the build folder it
//      was configured in, so an installed copy never reads from where it was built.
#include <string>
#include <vector>

namespace Engine::AssetFolder {

// What the lookup goes by; `Current()` fills it for this process.
struct Facts {
    std::string environment;  // PUCKMERGE_ASSETS, empty when unset
    std::string executable;   // absolute path of the running program
    std::string installRelative = "../share/puckmerge";  // from the executable's folder
    std::string buildDir;     // the build folder the program was configured in
    std::string sourceAssets;  // the source tree's assets folder
};

struct Choice {
    std::string path;                // the chosen folder; empty when none holds assets
    std::vector<std::string> tried;  // the folders looked at, in order
};

Choice Choose(const Facts& facts);
Facts Current();

// The folder of this process (the install tree's place when nothing was found, so that
// messages name where the assets belong).
std::string Path();
// Empty when assets were found; else one line naming the folders tried.
std::string Problem();

}  // namespace Engine::AssetFolder
