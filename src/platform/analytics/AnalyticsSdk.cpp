/*
 * Each call is first traced, when tracing is on, and then written to an SQLite store that belongs
 * to the current game and matches the current data folder. The LogEvent overloads funnel into the
 * one taking a parameter list, so tracing and storing happen in one place. Reads and writes reach
 * the store through the same lookup, which opens it on first use. Failures come back as strings
 * and are logged here rather than passed to the caller.
 */
#include "platform/analytics/AnalyticsSdk.h"

#include <memory>

#include "engine/core/Context.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "platform/analytics/AnalyticsStore.h"

namespace Platform::Analytics {

// The store the current game has open; it closes when the game ends.
struct OpenStore {
    std::unique_ptr<AnalyticsStore> store;
};

namespace {

// The store of the current data folder; tests and --data-dir switch folders within a process.
AnalyticsStore* Store() {
    std::unique_ptr<AnalyticsStore>& store = Engine::Shared<OpenStore>().store;
    const std::string path = Engine::DataFolder::File(AnalyticsSdk::DB_FILE_NAME);
    // A store that failed to open stays in the slot with its path, so later calls neither retry
    // nor log again until the folder changes or Close empties the slot.
    if (!store || store->path() != path) {
        std::string error;
        store = std::make_unique<AnalyticsStore>(path, error);
        if (!error.empty()) {
            Engine::Log::Error("Analytics store unavailable, calls are not stored: " + error);
        }
    }
    // Also null once a store has lost its database during a write, for instance when starting over
    // after damage failed.
    return store->usable() ? store.get() : nullptr;
}

void ReportWriteFailure(const std::string& error) {
    if (!error.empty()) Engine::Log::Error("Analytics store write failed: " + error);
}

// The final std::get relies on the variant having just three alternatives; a fourth would make it
// throw here.
std::string ValueJson(const Parameter& p) {
    if (auto* i = std::get_if<int64_t>(&p.value)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&p.value)) return Engine::Trace::Number(*d);
    return Engine::Trace::Quote(std::get<std::string>(p.value));
}

// One int64 parameter "level" of 3 on the event "start" gives ["start",{"level":3}]; without
// parameters the braces stay empty.
void TraceEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    if (!Engine::Trace::Enabled()) return;
    std::string args = "[" + Engine::Trace::Quote(name) + ",{";
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i) args += ",";
        args += Engine::Trace::Quote(parameters[i].name) + ":" + ValueJson(parameters[i]);
    }
    Engine::Trace::Record("sdk", "AnalyticsSdk.LogEvent", args + "}]");
}

}  // namespace

void AnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
    if (Engine::Trace::Enabled())
        Engine::Trace::Record("sdk", "AnalyticsSdk.SetUserProperty",
                              "[" + Engine::Trace::Quote(name) + "," + Engine::Trace::Quote(value) + "]");
    if (AnalyticsStore* store = Store()) ReportWriteFailure(store->SetUserProperty(name, value));
}

void AnalyticsSdk::LogEvent(const std::string& name) { LogEvent(name, std::vector<Parameter>{}); }

void AnalyticsSdk::LogEvent(const std::string& name, const std::string& parameterName, int64_t value) {
    LogEvent(name, std::vector<Parameter>{{parameterName, value}});
}

void AnalyticsSdk::LogEvent(const std::string& name, const std::string& parameterName, const std::string& value) {
    LogEvent(name, std::vector<Parameter>{{parameterName, value}});
}

void AnalyticsSdk::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    TraceEvent(name, parameters);
    if (AnalyticsStore* store = Store()) ReportWriteFailure(store->AddEvent(name, parameters));
}

// A read that fails partway still returns the calls gathered before the failure, so a short list
// may mean a logged error.
std::vector<RecordedCall> AnalyticsSdk::Calls() {
    AnalyticsStore* store = Store();
    if (!store) return {};
    std::string error;
    auto calls = store->ReadCalls(error);
    if (!error.empty()) Engine::Log::Error("Analytics store read failed: " + error);
    return calls;
}

std::optional<std::string> AnalyticsSdk::GetUserProperty(const std::string& name) {
    AnalyticsStore* store = Store();
    if (!store) return std::nullopt;
    std::string error;
    auto value = store->ReadUserProperty(name, error);
    if (!error.empty()) Engine::Log::Error("Analytics store read failed: " + error);
    return value;
}

// Find is used so that closing works on a slot that already exists; resetting the pointer makes
// the next Store() open afresh.
void AnalyticsSdk::Close() {
    if (!Engine::Context::HasCurrent()) return;  // a store closes with its game
    if (auto* open = Engine::Context::Current().Find<OpenStore>()) open->store.reset();
}

}  // namespace Platform::Analytics
