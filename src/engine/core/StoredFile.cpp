/*
 * Opens, creates and reads files by path without following a symbolic link in the last component.
 * The open and read calls first let SettleStoredLink deal with a link, then ask for O_NOFOLLOW, so
 * a link that could not be moved or that appeared in between is still not followed.
 * CreateStoredFile skips the settling and clears the name itself. Settling returns nothing: its
 * outcome shows only in the log and in what the next open finds.
 */
#include "engine/core/StoredFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

// "save/a.json" gives "save", "/a.json" gives "/", and a bare "a.json" gives ".", so the result
// can be handed to realpath.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Empty when the path cannot be resolved, as with a dangling link.
std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// A descriptor of `path` as a regular file, after settling a link there.
int OpenStored(const std::string& path, int flags, std::string& error, StoredFileState* failure = nullptr) {
    SettleStoredLink(path);
    return OpenRegularFile(path, flags | O_NOFOLLOW, error, failure);
}

}  // namespace

void SettleStoredLink(const std::string& path, size_t limit) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return;
    char target[PATH_MAX] = {};
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
    const std::string shown = length > 0 ? std::string(target, static_cast<size_t>(length)) : "?";
    const std::string folder = RealPath(FolderOf(path)), resolved = RealPath(path);
    // The added slash keeps "/data2/x" from passing as inside "/data". A file in a subfolder, such
    // as "/data/old/x", does count as inside.
    const bool inside = !folder.empty() && resolved.size() > folder.size() + 1 &&
                        resolved.compare(0, folder.size() + 1, folder + "/") == 0;
    std::string why;
    if (inside) {
        FileRead copy = ReadRegularFile(resolved, limit);
        if (copy.ok()) {
            // The atomic writer renames its new file over the link itself.
            why = WriteFileAtomically(path, copy.text);
            if (why.empty()) {
                Log::Warning(path + " was a link to " + shown + "; it is now a file of its own with the same content");
                return;
            }
        } else {
            why = copy.state == FileState::Missing ? "it leads nowhere" : copy.error;
        }
    } else {
        why = resolved.empty() ? "it leads nowhere" : "it leads out of its folder";
    }
    // Reached as well when the copy could not be read or written; `why` then carries that reason.
    const std::string aside = path + SET_ASIDE_LINK_SUFFIX;
    // A rename moves the link itself, never what it points to.
    if (::rename(path.c_str(), aside.c_str()) == 0)
        Log::Warning(path + " is a link to " + shown + " (" + why + "); not following it: the link was kept as " +
                     aside + " and the file begins anew");
    else
        Log::Error(path + " is a link to " + shown + " (" + why + ") and cannot be moved aside: " +
                   std::strerror(errno));
}

int OpenStoredFileForReading(const std::string& path, std::string& error) { return OpenStored(path, O_RDONLY, error); }

int OpenStoredFileForAppending(const std::string& path, std::string& error) {
    return OpenStored(path, O_WRONLY | O_APPEND | O_CREAT, error);
}

int CreateStoredFile(const std::string& path, std::string& error) {
    // Nothing at the path is the normal case, so ENOENT is not an error.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        return -1;
    }
    // With O_EXCL the call fails if anything, even a link, took the name since the unlink.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, PRIVATE_FILE_MODE);
    if (fd < 0) error = "cannot create " + path + ": " + std::strerror(errno);
    return fd;
}

StoredFileRead ReadStoredFile(const std::string& path, size_t limit) {
    StoredFileRead result;
    SettleStoredLink(path, limit);
    // Stands unless the open reports a more exact state, such as Missing, which is returned
    // without an error text.
    result.state = StoredFileState::Unreadable;
    const int fd = OpenRegularFile(path, O_RDONLY | O_NOFOLLOW, result.error, &result.state);
    if (fd < 0) {
        if (result.state == StoredFileState::Missing) result.error.clear();
        return result;
    }
    return ReadOpenFile(fd, path, limit);
}

}  // namespace Engine
