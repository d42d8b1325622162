// The browser's crash reporter: a page has no fatal signals to catch and no second thread for
// the check, so the check runs at once and the handler stays off (one log line). Reports
// written on request keep the desktop's format, with the JavaScript engine's stack.
#include "platform/crash/CrashReporter.h"

#include <emscripten.h>

#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"

namespace Platform::Crash {

// Plain fields suffice here: the check has finished before anyone else can see the state.
struct DependencyCheck::State {
    DependencyStatus status = DependencyStatus::UnavailableOther;
};

// A default-constructed check has no state and stays incomplete; one from
// CheckAndFixDependenciesAsync is complete as soon as the caller holds it.
bool DependencyCheck::IsCompleted() const { return _state != nullptr; }
DependencyStatus DependencyCheck::Result() const { return _state ? _state->status : DependencyStatus::UnavailableOther; }

const char* StatusName(DependencyStatus status) {
    // The order must follow the enum's, since the value is the index: UnavailableMissing is 3 and
    // picks the fourth name. A value outside the table falls back to the last name.
    static const char* const NAMES[] = {"Available", "UnavailableDisabled", "UnavailableInvalid",
                                        "UnavailableMissing", "UnavailablePermission", "UnavailableOther"};
    const auto i = static_cast<size_t>(status);
    return i < std::size(NAMES) ? NAMES[i] : "UnavailableOther";
}

namespace {
// Empty until DefaultInstance runs, which also makes it the sign that the log line is still due.
std::string _folder;
}

DependencyCheck CrashReporter::CheckAndFixDependenciesAsync() {
    DependencyCheck check;
    check._state = std::make_shared<DependencyCheck::State>();
    std::error_code ec;
    const std::string folder = Engine::DataFolder::File(REPORT_FOLDER);
    // The error_code overload reports failure through ec rather than by throwing, and an existing
    // folder is no error.
    std::filesystem::create_directories(folder, ec);
    check._state->status = ec ? DependencyStatus::UnavailableMissing : DependencyStatus::Available;
    return check;
}

void CrashReporter::DefaultInstance() {
    if (_folder.empty()) Engine::Log::Info("Crash reporter: the browser has no crash signals; the crash handler is off");
    // Set on every call, so a later game with another data folder moves the reports there without
    // a second log line.
    _folder = Engine::DataFolder::File(REPORT_FOLDER);
}

bool CrashReporter::IsInstalled() { return false; }

std::string CrashReporter::ReportFolder() { return _folder; }

std::string CrashReporter::BuildReport(const std::string& cause) {
    // The buffer bounds the stack text at 4096 bytes with its terminator. The whole text becomes
    // one array element, where the desktop has one element per frame.
    char stack[4096] = {};
    emscripten_get_callstack(EM_LOG_C_STACK | EM_LOG_JS_STACK, stack, sizeof stack);
    nlohmann::json report{{"cause", cause}, {"time", static_cast<int64_t>(std::time(nullptr))}, {"pid", 1},
                          {"stack", nlohmann::json::array({stack})}};
    return report.dump(2) + "\n";
}

std::string CrashReporter::WriteReport(const std::string& cause) {
    // Reports can be written before DefaultInstance; they then go to the current data folder.
    const std::string folder = _folder.empty() ? Engine::DataFolder::File(REPORT_FOLDER) : _folder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The suffix 1 matches the fixed pid in the report, in the place where the desktop puts the
    // process id.
    const std::string path = folder + "/crash_" + std::to_string(std::time(nullptr)) + "_1.json";
    return Engine::WriteFileAtomically(path, BuildReport(cause)).empty() ? path : "";
}

}  // namespace Platform::Crash
