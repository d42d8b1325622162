// A whole headless game, read back as QA would: every analytics call the kit heard of is a row
// in "analytics.db".
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "RunProgram.h"
#include "TempFolder.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/nativekit/VelmoraJava.h"

namespace {

using Counts = std::map<std::string, int64_t>;

// The kit events that the game also hands to the analytics SDK.
bool AlsoAnAnalyticsEvent(const std::string& name) {
    static const char* const SHARED[] = {"first_open", "level_complete", "level_fail", "level_restart", "int_start",
                                         "rew_start",  "rew_complete",   "ads_earnings", "ads_total_earnings"};
    for (const char* shared : SHARED)
        if (name == shared) return true;
    return name.starts_with("imp_d") || name.starts_with("ltv_d");
}

Counts KitEvents(const std::string& dataDir) {
    Counts counts;
    std::ifstream in(dataDir + "/" + Platform::NativeKit::VelmoraJava::EVENTS_FILE);
    for (std::string line; std::getline(in, line);) {
        const auto call = nlohmann::json::parse(line);
        if (call["call"] == "SendEvent") ++counts[call["args"][0].get<std::string>()];
    }
    return counts;
}

// Rows of `sql` as name and count, "" for a query of one count.
Counts Query(const std::string& db, const char* sql) {
    Counts counts;
    sqlite3* handle = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(handle, sql, -1, &st, nullptr) == SQLITE_OK) {
        const bool named = sqlite3_column_count(st) == 2;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* name = named ? sqlite3_column_text(st, 0) : nullptr;
            counts[name ? reinterpret_cast<const char*>(name) : ""] = sqlite3_column_int64(st, named ? 1 : 0);
        }
    } else {
        ADD_FAILURE() << db << ": " << sqlite3_errmsg(handle);
    }
    sqlite3_finalize(st);
    sqlite3_close(handle);
    return counts;
}

TEST(AnalyticsHeadlessRun, ABotGameOfSixLevelsStoresEveryAnalyticsCall) {
    TempFolder work;
    // Reached through a linked folder, as a home behind /home -> /var/home is.
    std::filesystem::create_directories(work.File("var/home"));
    ASSERT_EQ(::symlink("var/home", work.File("home").c_str()), 0);
    const std::string data = work.File("home/data");
    const ProgramResult r = RunPuckmerge("sim --bot --levels 6 --seed 3 --data-dir " + data);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("Analytics store"), std::string::npos) << r.output;

    const std::string db = data + "/" + Platform::Analytics::AnalyticsSdk::DB_FILE_NAME;
    const Counts stored = Query(db, "SELECT name, count(*) FROM records WHERE kind = 'event' GROUP BY name");
    Counts kit = KitEvents(data);
    const int64_t adsShown = kit["int_shown"] + kit["rew_shown"];
    std::erase_if(kit, [](const auto& e) { return !AlsoAnAnalyticsEvent(e.first); });
    Counts storedShared = stored;
    storedShared.erase("ad_impression");  // the SDK's own, one per ad shown
    EXPECT_EQ(storedShared, kit);
    EXPECT_EQ(stored.count("ad_impression") ? stored.at("ad_impression") : 0, adsShown);
    EXPECT_GE(kit["level_complete"] + kit["level_fail"], 6) << "six levels were played";
    EXPECT_EQ(kit["first_open"], 1);

    int64_t sent = adsShown;
    for (const auto& [name, count] : kit) sent += count;
    EXPECT_EQ(Query(db, "SELECT count(*) FROM records WHERE kind = 'event'")[""], sent);
}

}  // namespace
