#pragma once
// Our stand-in for the mobile analytics SDK: named events with parameters and user
// properties, kept in SQLite ("analytics.db" in the data folder) in the order they were
// made, and traced as "sdk" lines. Every call runs on the main thread and never throws; a
// store that cannot be opened is logged once and the calls are then only traced.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Platform::Analytics {

struct Parameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;

    bool operator==(const Parameter&) const = default;
};

// One stored call, as read back from the store.
struct RecordedCall {
    enum class Kind { Event, UserProperty };
    Kind kind = Kind::Event;
    std::string name;
    std::vector<Parameter> parameters;  // events
    std::string value;                  // user properties
};

// The per-game slot the SDK reads: the store the game has open.
struct OpenStore;

class AnalyticsSdk {
public:
    static constexpr const char* DB_FILE_NAME = "analytics.db";
    // The SDK's predefined parameter names.
    static constexpr const char* PARAMETER_VALUE = "value";
    static constexpr const char* PARAMETER_CURRENCY = "currency";

    static void SetUserProperty(const std::string& name, const std::string& value);
    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& parameterName, int64_t value);
    static void LogEvent(const std::string& name, const std::string& parameterName, const std::string& value);
    static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);

    // Reading back, for tests and QA tools: every stored call, oldest first.
    static std::vector<RecordedCall> Calls();
    static std::optional<std::string> GetUserProperty(const std::string& name);
    // Closes the current game's store (it also closes when the game ends); the next call opens
    // it again in the current data folder.
    static void Close();
};

}  // namespace Platform::Analytics
