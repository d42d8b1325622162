#include "platform/crash/CrashReporter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Context.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"

namespace Platform::Crash {

struct DependencyCheck::State {
    std::atomic<bool> done{false};
    std::atomic<DependencyStatus> status{DependencyStatus::UnavailableOther};
};

bool DependencyCheck::IsCompleted() const { return _state && _state->done.load(); }
DependencyStatus DependencyCheck::Result() const {
    return _state ? _state->status.load() : DependencyStatus::UnavailableOther;
}

const char* StatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

namespace {

// A plain buffer, not a std::string: a crash during exit (a sanitizer's abort after static
// destructors ran) must not read a destroyed object.
// The handler's state is the process's, as signal handlers are.
char _reportFolder[4096] = {};
std::atomic<bool> _installed{false};
std::atomic<bool> _crashing{false};
// The game whose folder the handler writes to (its claim), so that a game beside it cannot
// point the handler elsewhere; the claim ends with its game.
std::atomic<const void*> _folderOwner{nullptr};

struct ReportFolderClaim {
    ReportFolderClaim() = default;
    ReportFolderClaim(const ReportFolderClaim&) = delete;
    ReportFolderClaim& operator=(const ReportFolderClaim&) = delete;
    ~ReportFolderClaim() {
        const void* self = this;
        _folderOwner.compare_exchange_strong(self, nullptr);
    }
};

DependencyStatus Check(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A link in its place is not followed: reports would land wherever it points.
    if (ec || !std::filesystem::is_directory(std::filesystem::symlink_status(folder, ec)))
        return DependencyStatus::UnavailableMissing;
    if (access(folder.c_str(), W_OK) != 0) return DependencyStatus::UnavailablePermission;
    void* frames[2];
    if (backtrace(frames, 2) <= 0) return DependencyStatus::UnavailableInvalid;
    return DependencyStatus::Available;
}

void OnFatalSignal(int sig) {
    if (!_crashing.exchange(true)) {
        CrashReporter::WriteReport(std::string("signal ") + std::to_string(sig) + " (" + strsignal(sig) + ")");
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void OnTerminate() {
    std::string cause = "unhandled C++ exception";
    if (auto e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            cause += ": " + std::string(ex.what());
        } catch (...) {
        }
    }
    if (!_crashing.exchange(true)) CrashReporter::WriteReport(cause);
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

}  // namespace

DependencyCheck CrashReporter::CheckAndFixDependenciesAsync() {
    DependencyCheck check;
    check._state = std::make_shared<DependencyCheck::State>();
    const std::string folder = Engine::DataFolder::StateFile(REPORT_FOLDER);
    std::thread([state = check._state, folder] {
        state->status = Check(folder);
        state->done = true;
    }).detach();
    return check;
}

void CrashReporter::DefaultInstance() {
    const void* claim = &Engine::Shared<ReportFolderClaim>();
    const void* owner = nullptr;
    if (!_folderOwner.compare_exchange_strong(owner, claim) && owner != claim) {
        // One process, one handler: a crash ends both games, and the report goes where the
        // game that brought the reporter up keeps its reports.
        Engine::Log::Info("Crash reporter: another game in this process reports crashes, to " +
                          std::string(_reportFolder));
        return;
    }
    // Fixed here, on the main thread, so the handler makes no allocation decisions at crash time.
    const std::string folder = Engine::DataFolder::StateFile(REPORT_FOLDER);
    if (folder.size() < sizeof _reportFolder) std::memcpy(_reportFolder, folder.c_str(), folder.size() + 1);
    else _reportFolder[0] = '\0';  // too long to keep: reports follow the data folder instead
    if (_installed.exchange(true)) return;
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS}) std::signal(sig, OnFatalSignal);
    std::set_terminate(OnTerminate);
}

bool CrashReporter::IsInstalled() { return _installed; }

std::string CrashReporter::ReportFolder() { return _reportFolder; }

std::string CrashReporter::BuildReport(const std::string& cause) {
    void* frames[64];
    const int n = backtrace(frames, 64);
    nlohmann::json stack = nlohmann::json::array();
    if (char** symbols = backtrace_symbols(frames, n)) {
        for (int i = 0; i < n; ++i) stack.push_back(symbols[i]);
        std::free(symbols);
    }
    nlohmann::json report{{"cause", cause}, {"time", static_cast<int64_t>(std::time(nullptr))},
                          {"pid", static_cast<int64_t>(getpid())}, {"stack", stack}};
    return report.dump(2) + "\n";
}

std::string CrashReporter::WriteReport(const std::string& cause) {
    // A crash can leave the heap broken; this is best effort, and the atomic write means a
    // report is either whole or absent.
    const std::string folder = _reportFolder[0] ? std::string(_reportFolder) : Engine::DataFolder::StateFile(REPORT_FOLDER);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/crash_" + std::to_string(std::time(nullptr)) + "_" + std::to_string(getpid()) + ".json";
    if (!Engine::WriteFileAtomically(path, BuildReport(cause)).empty()) return "";
    return path;
}

}  // namespace Platform::Crash
