#pragma once
// The file operations a process makes in one folder, as inotify reports them: each names the
// file (a temporary "NAME.tmpPID" reads as NAME plus ".tmp", so runs of different processes
// compare) and what happened to it. Reading blocks until the next operation comes.
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace Robustness {

struct FolderOperation {
    std::string file;  // the name, temporaries as NAME.tmp
    std::string what;  // "create", "write", "close", "rename from", "rename to", "delete"

    std::string Kind() const { return file + " " + what; }
};

class FolderOperations {
public:
    explicit FolderOperations(const std::string& folder) : _fd(inotify_init1(IN_CLOEXEC)) {
        if (_fd >= 0)
            _watch = inotify_add_watch(_fd, folder.c_str(),
                                       IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE);
    }
    ~FolderOperations() {
        if (_fd >= 0) close(_fd);
    }
    FolderOperations(const FolderOperations&) = delete;
    FolderOperations& operator=(const FolderOperations&) = delete;

    bool watching() const { return _fd >= 0 && _watch >= 0; }

    // The next operation, or false when none came within `timeoutMs` (the process ended or hangs).
    bool Next(FolderOperation& op, int timeoutMs) {
        while (_at >= _end) {
            pollfd p{_fd, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0) return false;
            const ssize_t n = read(_fd, _buffer, sizeof _buffer);
            if (n <= 0) return false;
            _at = 0;
            _end = static_cast<size_t>(n);
        }
        const auto* e = reinterpret_cast<const inotify_event*>(_buffer + _at);
        _at += sizeof(inotify_event) + e->len;
        op.file = e->len ? Temporary(e->name) : "";
        op.what = e->mask & IN_CREATE ? "create" : e->mask & IN_MODIFY ? "write" : e->mask & IN_CLOSE_WRITE ? "close"
                : e->mask & IN_MOVED_FROM ? "rename from" : e->mask & IN_MOVED_TO ? "rename to" : "delete";
        return true;
    }
    // Drops what was reported so far (between runs).
    void Clear() {
        FolderOperation op;
        while (Next(op, 0)) {
        }
    }

private:
    // "NAME.tmp1234" as "NAME.tmp"; other names as they are.
    static std::string Temporary(std::string name) {
        const size_t at = name.rfind(".tmp");
        if (at == std::string::npos || at + 4 == name.size()) return name;
        for (size_t i = at + 4; i < name.size(); ++i)
            if (name[i] < '0' || name[i] > '9') return name;
        return name.substr(0, at + 4);
    }
    int _fd;
    int _watch = -1;
    alignas(inotify_event) char _buffer[16384];
    size_t _at = 0, _end = 0;
};

}  // namespace Robustness
