#pragma once
// The persistent data folder: $XDG_DATA_HOME/puckmerge, else ~/.local/share/puckmerge, or the
// folder given with --data-dir.
#include <string>

namespace Engine {

class DataFolder {
public:
    // Creates the folder (and parents). Returns false and logs when it cannot.
    static bool Use(const std::string& folder);
    static std::string DefaultPath();
    // False until Use() is called: programs without a data folder (benchmarks, tools) keep
    // preferences in memory instead of scattering files into the working directory.
    static bool Chosen() { return _chosen; }
    static const std::string& Path() { return _path; }
    static std::string File(const std::string& name) { return _path + "/" + name; }

private:
    static inline std::string _path = ".";
    static inline bool _chosen = false;
};

}  // namespace Engine
