#pragma once
// Our stand-in for the crash reporting SDK. The dependency check makes sure a crash report can
// be written (the "crash_reports" folder in the state folder) and reports its status a moment
// later; taking the default instance installs the handler, which writes a report with the
// stack for a fatal signal or an unhandled C++ exception, then lets the process die as usual.
#include <memory>
#include <string>

namespace Platform::Crash {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableOther,
};

const char* StatusName(DependencyStatus status);

// The running check: completes on a worker and is polled from the main thread.
class DependencyCheck {
public:
    bool IsCompleted() const;
    DependencyStatus Result() const;

private:
    friend class CrashReporter;
    struct State;
    std::shared_ptr<State> _state;
};

class CrashReporter {
public:
    static constexpr const char* REPORT_FOLDER = "crash_reports";

    static DependencyCheck CheckAndFixDependenciesAsync();
    // Brings the reporter up: installs the handler once per process (signal handlers are the
    // process's) and points it at the current data folder's report folder, so a later game in
    // the same process, with another data folder, gets its reports in its own folder. While a
    // game has it pointed at its folder, a game beside it leaves it there (and logs so).
    static void DefaultInstance();
    static bool IsInstalled();
    // Where the handler writes; empty before the first DefaultInstance.
    static std::string ReportFolder();

    // The report text for a crash with this cause, stack included (the handler writes it).
    static std::string BuildReport(const std::string& cause);
    // Writes a report now; returns the file path, or empty when it could not be written.
    static std::string WriteReport(const std::string& cause);
};

}  // namespace Platform::Crash
