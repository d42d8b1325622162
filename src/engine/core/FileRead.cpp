/*
 * Reads a whole regular file into memory under a size limit, reporting failure as a state and a
 * message instead of throwing. ReadRegularFile() opens through OpenRegularFile() and hands the
 * descriptor to ReadOpenFile(), which owns it from then on and closes it on every return.
 */
#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine {

std::string FileKind(unsigned mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a regular file";
}

int OpenRegularFile(const std::string& path, int extraFlags, std::string& error, FileState* failure) {
    // Returns -1 so that each failure below is a single return statement; the caller may pass no
    // state pointer.
    auto fail = [&](FileState state, std::string why) {
        if (failure) *failure = state;
        error = std::move(why);
        return -1;
    };
    // O_NONBLOCK: opening a FIFO for reading would wait for a writer.
    const int fd = ::open(path.c_str(), extraFlags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) {
        if (errno == ENOENT) return fail(FileState::Missing, path + " does not exist");
        // ELOOP can also come from a chain of links, so it is read as a final symbolic link only
        // when O_NOFOLLOW was asked for.
        if (errno == ELOOP && (extraFlags & O_NOFOLLOW))
            return fail(FileState::NotRegular, path + " is a symbolic link; not following it");
        // Comes from opening for writing; a directory opened read-only succeeds and is caught by
        // the S_ISREG test.
        if (errno == EISDIR) return fail(FileState::NotRegular, path + " is a directory, not a file");
        if (errno == ENXIO) return fail(FileState::NotRegular, path + " is not a regular file");  // a socket
        return fail(FileState::Unreadable, "cannot open " + path + ": " + std::strerror(errno));
    }
    struct stat st{};
    // Checks the descriptor, not the path, so the file examined is the one that will be read even
    // if the path changes meanwhile.
    if (::fstat(fd, &st) != 0) {
        // Built before the close, which may change errno.
        const std::string why = "cannot open " + path + ": " + std::strerror(errno);
        ::close(fd);
        return fail(FileState::Unreadable, why);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(FileState::NotRegular, path + " is " + FileKind(st.st_mode) + ", not a regular file");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

FileRead ReadOpenFile(int fd, const std::string& path, size_t limit) {
    FileRead result;
    auto tooLarge = [&](const std::string& size) {
        result.state = FileState::TooLarge;
        result.error = path + " is " + size + " bytes, more than the " + std::to_string(limit) + " it may hold";
        ::close(fd);
        return result;
    };
    struct stat st{};
    // The limit is inclusive: with 100, a file of 100 bytes passes and one of 101 is refused
    // before any read.
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && static_cast<unsigned long long>(st.st_size) > limit)
        return tooLarge(std::to_string(st.st_size));
    if (st.st_size > 0) result.text.reserve(static_cast<size_t>(st.st_size));
    // The size read above may be stale or absent (a growing file, /proc): the bound holds anyway.
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            // Tested before appending, so the text never exceeds the limit. With a limit of 20000,
            // a first full buffer of 16384 fits; a second would make 32768, and the text is
            // dropped.
            if (result.text.size() + static_cast<size_t>(n) > limit) {
                result.text.clear();
                return tooLarge("over " + std::to_string(limit));
            }
            result.text.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n == 0) break;
        // A signal interrupted the read before any data came; try again.
        if (errno == EINTR) continue;
        result.state = FileState::Unreadable;
        result.error = "cannot read " + path + ": " + std::strerror(errno);
        result.text.clear();
        ::close(fd);
        return result;
    }
    ::close(fd);
    result.state = FileState::Read;
    return result;
}

FileRead ReadRegularFile(const std::string& path, size_t limit) {
    FileRead result;
    const int fd = OpenRegularFile(path, O_RDONLY, result.error, &result.state);
    if (fd < 0) {
        // A missing file is told by its state alone, leaving callers no message to show.
        if (result.state == FileState::Missing) result.error.clear();
        return result;
    }
    return ReadOpenFile(fd, path, limit);
}

}  // namespace Engine
