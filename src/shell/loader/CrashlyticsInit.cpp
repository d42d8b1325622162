#include "shell/loader/CrashlyticsInit.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "platform/crash/CrashReporter.h"

namespace Init {

using Platform::Crash::CrashReporter;
using Platform::Crash::DependencyStatus;

void CrashlyticsInit::Start() { StartCoroutine(AwaitDependencies()); }

Engine::Routine CrashlyticsInit::AwaitDependencies() {
    const auto check = CrashReporter::CheckAndFixDependenciesAsync();
    // Polled by frame, not game time, so a paused game does not hold the check up.
    while (!check.IsCompleted()) co_await Engine::NextFrame();
    const DependencyStatus status = check.Result();
    if (status == DependencyStatus::Available) {
        CrashReporter::DefaultInstance();
    } else {
        Engine::Log::Error(std::string("Could not resolve all crash reporter dependencies: ") +
                           Platform::Crash::StatusName(status));
    }
}

REGISTER_COMPONENT_AS(Init::CrashlyticsInit, "CrashlyticsInit") {}

}  // namespace Init
