#pragma once
// The SQLite file behind the analytics SDK stand-in. Statements are prepared once and take
// their values through bound parameters only.
#include <functional>
#include <memory>
#include <string>

#include "platform/analytics/AnalyticsSdk.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Platform::Analytics {

class AnalyticsStore {
public:
    // A damaged database is moved to this name (its journal files beside it) and a new one begun.
    static constexpr const char* SET_ASIDE_SUFFIX = ".invalid";

    // Opens (creating) the store at `path`; on failure `error` says why and the store is unusable.
    AnalyticsStore(const std::string& path, std::string& error);
    ~AnalyticsStore();
    AnalyticsStore(const AnalyticsStore&) = delete;
    AnalyticsStore& operator=(const AnalyticsStore&) = delete;

    const std::string& path() const { return _path; }
    bool usable() const { return _db != nullptr; }
    // Memory held by the store's page cache; bounded whatever the file's size.
    size_t CacheBytes() const;

    // Each stores one call in a transaction; returns an empty string or the failure.
    std::string AddEvent(const std::string& name, const std::vector<Parameter>& parameters);
    std::string SetUserProperty(const std::string& name, const std::string& value);

    std::vector<RecordedCall> ReadCalls(std::string& error);
    std::optional<std::string> ReadUserProperty(const std::string& name, std::string& error);

private:
    struct Statements;
    std::string Open();
    std::string Fail(const char* what);
    std::string SetAside(const std::string& damage);
    // Empty when SQLite's integrity check finds the file sound, else its first finding.
    std::string CheckIntegrity();
    void CloseDatabase();
    // Runs `body` in a transaction; damage found on the way sets the store aside and starts a
    // new one (once per process), where `body` runs again.
    std::string Transact(const std::function<bool()>& body);

    std::string _path;
    sqlite3* _db = nullptr;
    bool _damaged = false;  // the last failure was a file that is not a sound database
    bool _startedOver = false;
    std::unique_ptr<Statements> _st;
};

}  // namespace Platform::Analytics
