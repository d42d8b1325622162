/*
 * Picks where one game keeps its files, creates the folders and holds a lock on the data folder.
 * The choice lives in a State slot of the current context: readers go through Find() and fall back
 * when there is none, while writers go through Current(), which makes it. UseDefault() builds on
 * Use(), then sets the state folder apart and brings in earlier data. Lock() opens whatever path
 * is set, so the folder must be chosen and created first.
 */
#include "engine/core/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/AssetFolder.h"
#include "engine/core/Log.h"

namespace Engine {

DataFolder::State::~State() {
    // Closing the descriptor is what releases the flock; -1 means none is held.
    if (lockFd >= 0) ::close(lockFd);
}

const std::string& DataFolder::Path() {
    static const std::string none = ".";  // never written
    const State* s = Find();
    return s ? s->path : none;
}

namespace {

constexpr const char* FOLDER_NAME = "net.puckmerge.game";
constexpr const char* EARLIER_FOLDER_NAME = "puckmerge";

// An XDG base directory: the variable when it holds an absolute path, else its default.
std::string BaseDirectory(const char* variable, const char* underHome) {
    // A relative value counts as unset: with XDG_DATA_HOME=data and HOME=/home/u the result is
    // /home/u/.local/share.
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/" + underHome;
}

// Moves what an earlier version kept in `from` (its data folder, maybe also the installed
// assets folder) into the new folders: the log and crash reports to `state`, the rest to
// `data`. Entries named as those of the assets folder in use are assets and stay.
void MoveEarlierData(const std::filesystem::path& from, const std::string& data, const std::string& state) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With an error code these tests return false instead of throwing, so a missing folder simply
    // ends the move.
    if (!fs::is_directory(from, ec) || fs::is_symlink(from, ec)) return;
    const bool holdsAssets = fs::exists(from / "build_settings.json", ec);
    const fs::path assets = AssetFolder::Path();
    int moved = 0;
    for (const auto& entry : fs::directory_iterator(from, ec)) {
        const std::string name = entry.path().filename().string();
        if (holdsAssets && fs::exists(assets / name, ec)) continue;
        // The new folders may lie inside the old one, and a folder cannot be renamed into itself.
        if (fs::equivalent(entry.path(), data, ec) || fs::equivalent(entry.path(), state, ec)) continue;
        const bool toState = name == Log::FILE_NAME || name == "crash_reports";
        const fs::path to = fs::path(toState ? state : data) / name;
        // A rename would replace an existing file, so what the new folder already holds wins.
        if (fs::exists(to, ec)) continue;
        // A rename does not cross file systems; such an entry stays where it was, with a warning.
        fs::rename(entry.path(), to, ec);
        if (ec) Log::Warning("Cannot move " + entry.path().string() + " to " + to.string() + ": " + ec.message());
        else ++moved;
    }
    if (moved > 0)
        Log::Info("Moved " + std::to_string(moved) + " files of an earlier version from " + from.string() + " to " + data +
                  " and " + state);
}

}  // namespace

std::string DataFolder::DefaultPath() { return BaseDirectory("XDG_DATA_HOME", ".local/share") + "/" + FOLDER_NAME; }

std::string DataFolder::DefaultStatePath() { return BaseDirectory("XDG_STATE_HOME", ".local/state") + "/" + FOLDER_NAME; }

const std::string& DataFolder::StatePath() {
    const State* s = Find();
    return s && !s->statePath.empty() ? s->statePath : Path();
}

bool DataFolder::UseDefault() {
    const std::string data = DefaultPath(), state = DefaultStatePath();
    std::error_code ec;
    // Asked before Use(), which creates the folder and would make the answer false every time.
    const bool first = !std::filesystem::exists(data, ec);
    if (!Use(data)) return false;
    std::filesystem::create_directories(state, ec);
    if (ec) {
        Log::Warning("Cannot create the state folder " + state + " (" + ec.message() + "); the log stays in " + data);
    } else {
        // Set after Use(), because Use() clears it.
        Current().statePath = state;
    }
    // StatePath() rather than state: if that folder could not be created, the log and crash
    // reports go to data.
    if (first) MoveEarlierData(BaseDirectory("XDG_DATA_HOME", ".local/share") + "/" + EARLIER_FOLDER_NAME, data, StatePath());
    return true;
}

bool DataFolder::Use(const std::string& folder) {
    Current().path = folder;
    Current().statePath.clear();
    Current().chosen = true;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error("Cannot create data folder " + folder + ": " + ec.message());
        return false;
    }
    return true;
}

bool DataFolder::Lock() {
    // A flock belongs to the open descriptor, so a second open by this same process would conflict
    // with its own earlier lock.
    Unlock();
    // The folder itself carries the lock: no lock file to leave behind or to plant a link on.
    Current().lockFd = ::open(Current().path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Current().lockFd < 0) {
        Log::Error("Cannot lock the data folder " + Current().path + ": " + std::strerror(errno));
        return false;
    }
    if (::flock(Current().lockFd, LOCK_EX | LOCK_NB) == 0) return true;
    // Kept because the close inside Unlock() may overwrite errno.
    const int failure = errno;
    Unlock();
    Current().heldElsewhere = failure == EWOULDBLOCK;
    if (failure == EWOULDBLOCK)
        Log::Error("The data folder " + Current().path + " is in use by another running game; exiting");
    else
        Log::Error("Cannot lock the data folder " + Current().path + ": " + std::strerror(failure));
    return false;
}

void DataFolder::Unlock() {
    State* s = Find();
    if (!s) return;
    if (s->lockFd >= 0) ::close(s->lockFd);
    // Reset so that a later Unlock() or the destructor does not close a number the system has
    // since given to another file.
    s->lockFd = -1;
}

}  // namespace Engine
