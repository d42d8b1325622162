#pragma once
// Special files made in a test's own folder, never the machine's /dev: FIFOs, a replica of a
// character device (the null device's numbers; needs the right to make device nodes), a bound
// socket, and sparse files of any size that take no disk.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace UnusualFiles {

inline bool Fifo(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

// False where the process may not make device nodes (a container without CAP_MKNOD).
inline bool CharDevice(const std::string& path) {
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
}

// A socket bound at `path`; the descriptor is left open for the test's life (-1 on failure).
inline int Socket(const std::string& path) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

inline bool Sparse(const std::string& path, off_t bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok = ::ftruncate(fd, bytes) == 0;
    ::close(fd);
    return ok;
}

inline constexpr off_t TWELVE_GIB = off_t{12} << 30;

inline std::string Kind(const std::string& path) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) return "missing";
    if (S_ISLNK(st.st_mode)) return "link";
    if (S_ISFIFO(st.st_mode)) return "fifo";
    if (S_ISCHR(st.st_mode)) return "char";
    if (S_ISDIR(st.st_mode)) return "dir";
    if (S_ISSOCK(st.st_mode)) return "socket";
    return S_ISREG(st.st_mode) ? "file" : "other";
}

}  // namespace UnusualFiles
