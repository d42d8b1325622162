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
    static const std::string& Path() { return _path; }
    static std::string File(const std::string& name) { return _path + "/" + name; }

private:
    static inline std::string _path = ".";
};

}  // namespace Engine
