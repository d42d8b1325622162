#include "platform/KeptFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace Platform::KeptFile {

bool SetAside(const std::string& path, const std::string& what) {
    const std::string keep = path + SET_ASIDE_SUFFIX;
    // A rename moves the file itself, never what a link would point to.
    if (std::rename(path.c_str(), keep.c_str()) != 0) {
        Engine::Log::Error("Cannot set aside " + what + " " + path + ": " + std::strerror(errno));
        return false;
    }
    Engine::Log::Warning(what + " was kept as " + keep);
    return true;
}

}  // namespace Platform::KeptFile
