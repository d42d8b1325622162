/*
 * Writes a user-named output either whole (WriteOutputFile) or as a stream (OpenOutputStream).
 * Both first pass the path to Resolve, which looks at what is there and picks a Way: refused with
 * a message, a regular or new file, or a device or FIFO opened as it stands. From then on the
 * bytes go to Target::path, while messages keep the path the user gave.
 */
#include "engine/core/OutputFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/AtomicFile.h"
#include "engine/core/FileRead.h"

namespace Engine {

namespace {

enum class Way { Refused, Atomic, InPlace };

struct Target {
    Way way = Way::Refused;
    std::string path;   // where the bytes go: the link's target for a link
    std::string error;  // for Refused
};

// "out/a.png" gives "out", "/a.png" gives "/" and a bare "a.png" gives ".".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

Target Resolve(const std::string& path) {
    Target t;
    struct stat st{};
    // lstat describes a link itself, where stat would follow it and hide that there is one.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            t.error = "cannot write " + path + ": " + std::strerror(errno);
            return t;
        }
        // A folder that is not there yet may be made by the run (the data folder).
        const std::string folder = FolderOf(path);
        struct stat dir{};
        if (::stat(folder.c_str(), &dir) == 0 && !S_ISDIR(dir.st_mode)) {
            t.error = "cannot write " + path + ": " + folder + " is not a folder";
            return t;
        }
        // The folder must allow new entries, because an atomic write creates its temporary there
        // before renaming it.
        if (::stat(folder.c_str(), &dir) == 0 && ::access(folder.c_str(), W_OK | X_OK) != 0) {
            t.error = "cannot write " + path + ": " + std::strerror(errno);
            return t;
        }
        t.way = Way::Atomic;
        t.path = path;
        return t;
    }
    t.path = path;
    if (S_ISLNK(st.st_mode)) {
        // This refills `st` with the link's target, so the type checks from here on judge the
        // target and not the link.
        if (::stat(path.c_str(), &st) != 0) {
            t.error = "cannot write " + path + ": it is a link to nothing that exists; not replacing the link";
            return t;
        }
        // The temporary of an atomic write goes beside the file itself, not beside the link.
        // A device or a pipe is opened through the link (/dev/stdout names no real path).
        char resolved[PATH_MAX];
        if (S_ISREG(st.st_mode)) {
            if (!::realpath(path.c_str(), resolved)) {
                t.error = "cannot write " + path + ": " + std::strerror(errno);
                return t;
            }
            t.path = resolved;
        }
    }
    if (S_ISREG(st.st_mode)) {
        t.way = Way::Atomic;
    } else if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
        t.way = Way::InPlace;
    } else {
        t.error = "cannot write " + path + ": it is " + FileKind(st.st_mode) + "; not writing over it";
    }
    return t;
}

// Opens a device or a FIFO for writing. O_NONBLOCK: a FIFO nobody reads fails at once (ENXIO)
// instead of waiting.
int OpenInPlace(const std::string& shown, const std::string& path, int flags, std::string& error) {
    // O_NONBLOCK serves the open alone and is cleared below; left on, a full pipe would fail a
    // write with EAGAIN instead of waiting. O_NOCTTY keeps a terminal named as output from
    // becoming the controlling one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags);
    if (fd < 0) {
        error = "cannot write " + shown + ": " + (errno == ENXIO ? std::string("no process reads it") : std::strerror(errno));
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

// Opens and creates nothing. The writers resolve the path again for themselves, as it may have
// changed since this check.
std::string CheckOutputPath(const std::string& path) {
    if (path.empty()) return "an empty path names no file";
    return Resolve(path).error;
}

std::string WriteOutputFile(const std::string& path, std::string_view content) {
    const Target t = Resolve(path);
    if (t.way == Way::Refused) return t.error;
    if (t.way == Way::Atomic) {
        const std::string error = WriteFileAtomically(t.path, std::string(content));
        // For a link the error names the resolved target, so the path the user typed is added.
        return error.empty() || t.path == path ? error : error + " (" + path + " links to it)";
    }
    std::string error;
    const int fd = OpenInPlace(path, t.path, 0, error);
    if (fd < 0) return error;
    // A pipe may take only part of the content: if 4096 of 10000 bytes go through, the next turn
    // offers the remaining 5904.
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        // A signal that arrives before any byte is written is no failure; the same bytes are
        // offered again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            break;
        }
        content.remove_prefix(static_cast<size_t>(n));
    }
    ::close(fd);
    return error;
}

FILE* OpenOutputStream(const std::string& path, std::string& error) {
    const Target t = Resolve(path);
    if (t.way == Way::Refused) {
        error = t.error;
        return nullptr;
    }
    // Way::Atomic only tells here that the file is regular or new: it is opened at its final path
    // and emptied at once, since a stream has no finished content to rename into place.
    const int fd = t.way == Way::InPlace ? OpenInPlace(path, t.path, 0, error)
                                         : ::open(t.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        if (error.empty()) error = "cannot write " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    // The stream takes over the descriptor, and the caller's fclose closes both.
    FILE* out = ::fdopen(fd, "w");
    if (!out) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::close(fd);
    }
    return out;
}

}  // namespace Engine
