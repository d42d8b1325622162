#pragma once
// Makes a file unreadable for the scope: mode 000, and for root (whom a mode does not stop)
// the calling thread also drops the capabilities that override file permissions, taking them
// back at the end. `ok()` is false where neither works.
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fcntl.h>

#include <string>

class UnreadableFile {
public:
    explicit UnreadableFile(std::string path) : _path(std::move(path)) {
        struct stat st{};
        if (::stat(_path.c_str(), &st) == 0) _mode = st.st_mode & 07777;
        ::chmod(_path.c_str(), 0);
        if (::geteuid() == 0) _dropped = SetOverride(false);
        const int fd = ::open(_path.c_str(), O_RDONLY | O_CLOEXEC);
        _ok = fd < 0;
        if (fd >= 0) ::close(fd);
    }
    ~UnreadableFile() {
        if (_dropped) SetOverride(true);
        ::chmod(_path.c_str(), _mode);
    }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;
    bool ok() const { return _ok; }

private:
    static bool SetOverride(bool on) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) != 0) return false;
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
            if (on) data[cap / 32].effective |= 1u << (cap % 32);
            else data[cap / 32].effective &= ~(1u << (cap % 32));
        }
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    std::string _path;
    mode_t _mode = 0644;
    bool _dropped = false;
    bool _ok = false;
};
