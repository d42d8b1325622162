// A data folder reached through a link (a home behind /home -> /var/home, a linked
// ~/.local/share) is normal: SQLite's no-follow flag refused it and every start lost its
// analytics. A bot game of six levels there stores every call it makes.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "RunProgram.h"
#include "TempFolder.h"
#include "engine/core/AtomicFile.h"

namespace {

int StoredEvents(const std::string& db) {
    sqlite3* handle = nullptr;
    int count = -1;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        sqlite3_exec(handle, "select count(*) from records where kind = 'event'",
                     [](void* out, int, char** values, char**) {
                         *static_cast<int*>(out) = std::stoi(values[0]);
                         return 0;
                     },
                     &count, nullptr);
    sqlite3_close(handle);
    return count;
}

TEST(LinkedDataFolder, ABotGameStoresEveryAnalyticsCall) {
    TempFolder dir;
    std::filesystem::create_directories(dir.File("var/home/player"));
    ASSERT_EQ(::symlink("var/home", dir.File("home").c_str()), 0);
    const std::string data = dir.File("home/player/.local/share/puckmerge"), trace = dir.File("trace.jsonl");
    const ProgramResult r = RunPuckmerge("sim --bot --bot-candidates 6 --levels 6 --data-dir " + data + " --trace " + trace);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("Analytics store unavailable"), std::string::npos) << r.output;
    // The trace records each call the game made to the analytics SDK.
    std::istringstream lines(Engine::ReadWholeFile(trace).value_or(""));
    int calls = 0;
    for (std::string line; std::getline(lines, line);) calls += line.find("\"name\":\"AnalyticsSdk.LogEvent\"") != std::string::npos;
    EXPECT_GT(calls, 6) << "a level start or end each at least";
    EXPECT_EQ(StoredEvents(data + "/analytics.db"), calls);
}

}  // namespace
