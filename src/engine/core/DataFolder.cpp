#include "engine/core/DataFolder.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

namespace Engine {

std::string DataFolder::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/puckmerge";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/puckmerge";
}

bool DataFolder::Use(const std::string& folder) {
    _path = folder;
    _chosen = true;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error("Cannot create data folder " + folder + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace Engine
