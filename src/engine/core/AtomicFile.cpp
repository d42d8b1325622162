#include "engine/core/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/FileRead.h"
#include "engine/core/StoredFile.h"

namespace Engine {

namespace {

constexpr const char* TEMPORARY_MARK = ".tmp";

// Writer 4321 of save.json gets save.json.tmp4321. It lies in the target's folder, because rename
// cannot cross file systems.
std::string TemporaryOf(const std::string& path, pid_t writer) {
    return path + TEMPORARY_MARK + std::to_string(writer);
}

// The writer's pid when `name` is "<base>.tmp<digits>", else 0.
pid_t WriterOf(const std::string& name, const std::string& base) {
    const std::string prefix = base + TEMPORARY_MARK;
    // The length check also turns away a name that ends right after the mark, without any digits.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    long long pid = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9' || pid > 1'000'000'000) return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return static_cast<pid_t>(pid);
}

// Removes the temporaries of `path` whose writer no longer runs: a live writer, in this process
// or another, is still using its own. A reused pid only keeps a stale file a while longer.
void RemoveStaleTemporaries(const std::string& path) {
    const size_t slash = path.rfind('/');
    // "data/save.json" gives folder "data", "/save.json" gives "/", and a bare name gives ".".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t writer = WriterOf(entry->d_name, base);
        if (writer <= 0 || writer == ::getpid()) continue;
        // Signal 0 delivers nothing and only checks that the process exists. Only ESRCH proves it
        // is gone; EPERM means it runs under another user, so its file stays.
        if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Writes all of `data`, retrying short writes and interruptions.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // After a short write, say 4 of 10 bytes, the loop goes on with the remaining 6.
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Flushes and closes `fd` whatever fsync says, so a failed save never leaks its descriptor;
// returns the error, empty on success.
std::string SyncAndClose(int fd, const std::string& path) {
    const bool synced = ::fsync(fd) == 0;
    // Saved at once, because the close below may overwrite errno.
    const int syncErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (synced && closed) return "";
    return "cannot flush " + path + ": " + std::strerror(synced ? errno : syncErrno);
}

}  // namespace

std::string WriteFileAtomicallyInPieces(const std::string& path,
                                        const std::function<std::string(const PieceWriter& write)>& produce) {
    std::string tmp = TemporaryOf(path, ::getpid());
    std::string writeError;
    // Errors name the file the caller asked for: the temporary is ours, not theirs.
    const int fd = CreateStoredFile(tmp, writeError);
    if (fd < 0) return "cannot write " + path + ": " + std::strerror(errno);
    const PieceWriter write = [&](std::string_view piece) {
        if (writeError.empty() && !WriteAll(fd, piece)) writeError = "cannot write " + path + ": " + std::strerror(errno);
        return writeError.empty();
    };
    std::string error = produce(write);
    if (!writeError.empty()) error = writeError;
    if (!error.empty()) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return error;
    }
    if (error = SyncAndClose(fd, path); !error.empty()) {
        ::unlink(tmp.c_str());
        return error;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return error;
    }
    RemoveStaleTemporaries(path);
    return "";
}

std::string WriteFileAtomically(const std::string& path, const std::string& content) {
    return WriteFileAtomicallyInPieces(path, [&content](const PieceWriter& write) {
        // The result can be ignored here, because the writer has already recorded any error for
        // the caller.
        write(content);
        return std::string();
    });
}

// No temporary is used, so a write that fails midway can leave part of the text at the end of the
// file.
std::string AppendToFile(const std::string& path, std::string_view text) {
    std::string error;
    const int fd = OpenStoredFileForAppending(path, error);
    if (fd < 0) return error;
    if (!WriteAll(fd, text)) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::close(fd);
        return error;
    }
    return SyncAndClose(fd, path);
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    FileRead read = ReadRegularFile(path);
    if (!read.ok()) return std::nullopt;
    return std::move(read.text);
}

// True for folders as well, and false whenever stat fails, for example when a parent folder may
// not be searched.
bool FileExists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace Engine
