/*
 * Chooses, creates and locks the data folder of the current game context. Use comes before Lock,
 * which opens the path that Use stored. Path and Unlock only look for existing state, so they also
 * work without a context, while Use and Lock need one.
 */
#include "engine/core/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace Engine {

DataFolder::State::~State() {
    if (lockFd >= 0) ::close(lockFd);
}

const std::string& DataFolder::Path() {
    static const std::string none = ".";  // never written
    const State* s = Find();
    return s ? s->path : none;
}

std::string DataFolder::DefaultPath() {
    // An empty variable counts as unset: with HOME=/home/a the result is
    // /home/a/.local/share/puckmerge.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/puckmerge";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/puckmerge";
}

bool DataFolder::Use(const std::string& folder) {
    // Stored before the folder is made, so Path and Chosen reflect the choice even when this
    // returns false.
    S().path = folder;
    S().chosen = true;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error("Cannot create data folder " + folder + ": " + ec.message());
        return false;
    }
    return true;
}

bool DataFolder::Lock() {
    // Closes the descriptor of an earlier lock, which the next line would otherwise overwrite and
    // leak.
    Unlock();
    // The folder itself carries the lock: no lock file to leave behind or to plant a link on.
    S().lockFd = ::open(S().path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (S().lockFd < 0) {
        Log::Error("Cannot lock the data folder " + S().path + ": " + std::strerror(errno));
        return false;
    }
    if (::flock(S().lockFd, LOCK_EX | LOCK_NB) == 0) return true;
    // Kept because the close inside Unlock may change errno before it is read below.
    const int failure = errno;
    Unlock();
    if (failure == EWOULDBLOCK)
        Log::Error("The data folder " + S().path + " is in use by another running game; exiting");
    else
        Log::Error("Cannot lock the data folder " + S().path + ": " + std::strerror(failure));
    return false;
}

void DataFolder::Unlock() {
    State* s = Find();
    if (!s) return;
    if (s->lockFd >= 0) ::close(s->lockFd);
    s->lockFd = -1;
}

}  // namespace Engine
