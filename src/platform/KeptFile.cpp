#include "platform/KeptFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace Platform::KeptFile {

StoredText ReadStored(const std::string& path) {
    StoredText out;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return out;
        out.state = StoredText::State::Unreadable;
        out.error = std::strerror(errno);
        return out;
    }
    out.state = StoredText::State::Unreadable;
    if (!S_ISREG(st.st_mode)) {
        out.error = S_ISLNK(st.st_mode) ? "it is a symbolic link" : "it is not a regular file";
        return out;
    }
    errno = 0;
    auto text = Engine::ReadWholeFile(path);
    if (!text) {
        out.error = errno ? std::strerror(errno) : "it cannot be read";
        return out;
    }
    out.state = StoredText::State::Read;
    out.text = std::move(*text);
    return out;
}

bool SetAside(const std::string& path, const std::string& what) {
    const std::string keep = path + SET_ASIDE_SUFFIX;
    if (std::rename(path.c_str(), keep.c_str()) != 0) {
        Engine::Log::Error("Cannot set aside " + what + " " + path + ": " + std::strerror(errno));
        return false;
    }
    Engine::Log::Warning(what + " was kept as " + keep);
    return true;
}

}  // namespace Platform::KeptFile
