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

    // Takes an advisory lock on the folder for this process, so that a second game on the same
    // folder does not overwrite the first one's files. False (and one line) when another
    // process holds it. The kernel drops the lock when the process ends, however it ends.
    static bool Lock();
    static void Unlock();

private:
    static inline std::string _path = ".";
    static inline bool _chosen = false;
    static inline int _lockFd = -1;
};

}  // namespace Engine
