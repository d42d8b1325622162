/*
 * Opens, creates and reads files while refusing symlinks and anything that is not a regular file.
 * The readers and the appender share one guarded open that checks the descriptor it got, so the
 * object tested is the object used. Creation instead removes what is at the path and insists on
 * making a new file. Callers of the three open functions own the returned descriptor and must
 * close it.
 */
#include "engine/core/StoredFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine {

namespace {

std::string NotRegularReason(const std::string& path, mode_t mode) {
    if (S_ISDIR(mode)) return path + " is a directory, not a file";
    return path + " is not a regular file";
}

// Opens without following a final symlink and without blocking on a FIFO, then insists on a
// regular file. `failure` receives the state a refusal stands for.
int OpenRegular(const std::string& path, int flags, std::string& error, StoredFileState* failure = nullptr) {
    // Returns -1 itself, so each refusal below sets the state, the message and the result in one
    // statement.
    auto fail = [&](StoredFileState state, std::string why) {
        if (failure) *failure = state;
        error = std::move(why);
        return -1;
    };
    // The mode counts only when O_CREAT makes the file; an existing one keeps its permissions.
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, PRIVATE_FILE_MODE);
    if (fd < 0) {
        if (errno == ENOENT) return fail(StoredFileState::Missing, path + " does not exist");
        if (errno == ELOOP) return fail(StoredFileState::NotRegular, path + " is a symbolic link; not following it");
        if (errno == EISDIR) return fail(StoredFileState::NotRegular, path + " is a directory, not a file");
        return fail(StoredFileState::Unreadable, "cannot open " + path + ": " + std::strerror(errno));
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        // Built before the close, which may change errno.
        const std::string why = "cannot open " + path + ": " + std::strerror(errno);
        ::close(fd);
        return fail(StoredFileState::Unreadable, why);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(StoredFileState::NotRegular, NotRegularReason(path, st.st_mode));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

int OpenStoredFileForReading(const std::string& path, std::string& error) {
    return OpenRegular(path, O_RDONLY, error);
}

int OpenStoredFileForAppending(const std::string& path, std::string& error) {
    return OpenRegular(path, O_WRONLY | O_APPEND | O_CREAT, error);
}

int CreateStoredFile(const std::string& path, std::string& error) {
    // Unlinking removes a symlink itself, not its target. A missing file is fine; a directory
    // fails here.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        return -1;
    }
    // O_EXCL makes this fail if something has appeared at the path since the unlink.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, PRIVATE_FILE_MODE);
    if (fd < 0) error = "cannot create " + path + ": " + std::strerror(errno);
    return fd;
}

StoredFileRead ReadStoredFile(const std::string& path) {
    StoredFileRead result;
    result.state = StoredFileState::Unreadable;
    const int fd = OpenRegular(path, O_RDONLY, result.error, &result.state);
    if (fd < 0) {
        if (result.state == StoredFileState::Missing) result.error.clear();
        return result;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            result.text.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n == 0) break;
        // A signal interrupted the read before any data came, so it is simply tried again.
        if (errno == EINTR) continue;
        result.state = StoredFileState::Unreadable;
        result.error = "cannot read " + path + ": " + std::strerror(errno);
        // A partial text must not pass for the content.
        result.text.clear();
        ::close(fd);
        return result;
    }
    ::close(fd);
    result.state = StoredFileState::Read;
    return result;
}

}  // namespace Engine
