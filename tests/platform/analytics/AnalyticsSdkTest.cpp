/*
 * Drives the analytics recorder against real SQLite files in a temporary folder and checks what is
 * stored, what is read back and what is logged. Most tests go through AnalyticsSdk: a call opens
 * the store when it needs it, Close ends it, and the next call opens it again, which lets a test
 * change the file between two sessions. The fixture collects error lines, because a recording call
 * gives its caller no result and a broken store shows up in the log instead. One test builds an
 * AnalyticsStore directly to fill it and measure its memory.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/analytics/AnalyticsStore.h"

namespace {

using Platform::Analytics::AnalyticsSdk;
using Platform::Analytics::Parameter;
using Platform::Analytics::RecordedCall;

class AnalyticsSdkTest : public ::testing::Test {
protected:
    Engine::Context context;  // its store closes with it
    Engine::Runtime& runtime = context.runtime();
    TempFolder folder;
    std::vector<std::string> errors;
    // Declared after `errors`, so it is destroyed first and the handler is gone before the vector
    // it writes to.
    Engine::Connection errorLines = Engine::Log::MessageReceived().Connect(
        [this](const std::string& m, const std::string&, Engine::LogLevel l) {
            if (l == Engine::LogLevel::Error) errors.push_back(m);
        });
};

TEST_F(AnalyticsSdkTest, StoresCallsInOrderWithTheirTypesAndKeepsThemAcrossReopening) {
    // The quote and parenthesis would end a string literal if values were pasted into the SQL
    // text. The value has to come back character for character as a parameter.
    const std::string hostile = "x'); DROP TABLE records; --";
    AnalyticsSdk::SetUserProperty("initial_config_version", "3");
    AnalyticsSdk::LogEvent("first_open");
    AnalyticsSdk::LogEvent("level_start", "level_num", int64_t{7});
    AnalyticsSdk::LogEvent("int_start", "placement_id", hostile);
    AnalyticsSdk::LogEvent("ads_earnings", std::vector<Parameter>{{"value", 0.05}, {"currency", std::string("USD")}});
    // Calls below has to open the file again, so the five calls are read from disk and not from
    // anything the first session still held.
    AnalyticsSdk::Close();

    auto calls = AnalyticsSdk::Calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].kind, RecordedCall::Kind::UserProperty);
    EXPECT_EQ(calls[0].value, "3");
    EXPECT_EQ(calls[1].name, "first_open");
    EXPECT_TRUE(calls[1].parameters.empty());
    EXPECT_EQ(calls[2].parameters, (std::vector<Parameter>{{"level_num", int64_t{7}}}));
    EXPECT_EQ(calls[3].parameters, (std::vector<Parameter>{{"placement_id", hostile}}));
    EXPECT_EQ(calls[4].parameters, (std::vector<Parameter>{{"value", 0.05}, {"currency", std::string("USD")}}));
    EXPECT_TRUE(Engine::FileExists(folder.File(AnalyticsSdk::DB_FILE_NAME)));
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnalyticsSdkTest, AUserPropertyKeepsItsLatestValue) {
    AnalyticsSdk::SetUserProperty("current_config_version", "1");
    AnalyticsSdk::SetUserProperty("current_config_version", "2");
    EXPECT_EQ(AnalyticsSdk::GetUserProperty("current_config_version"), "2");
    EXPECT_EQ(AnalyticsSdk::GetUserProperty("missing"), std::nullopt);
    // Setting a property twice adds two records. The lookup answers with the later one, while the
    // history keeps both.
    EXPECT_EQ(AnalyticsSdk::Calls().size(), 2u);
}

TEST_F(AnalyticsSdkTest, ADamagedStoreIsSetAsideWithOneLineAndANewOneRecords) {
    const std::string db = folder.File(AnalyticsSdk::DB_FILE_NAME);
    const std::string junk = "this is not a database, and it is somebody's file";
    // The file must be in place before the first SDK call, since that call opens the store.
    // WriteFileAtomically returns an empty text on success.
    ASSERT_EQ(Engine::WriteFileAtomically(db, junk), "");
    // SQLite finds a journal by its name beside the database, so one left behind would sit next to
    // the new store as if it belonged to it.
    ASSERT_EQ(Engine::WriteFileAtomically(db + "-wal", "a journal of the old file"), "");
    AnalyticsSdk::LogEvent("level_start", "level_num", int64_t{1});
    AnalyticsSdk::LogEvent("level_fail", "level_num", int64_t{1});
    // Two calls, one line: the first meets the damage and reports it, the second finds the new
    // store already in use.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Analytics store is damaged")) << errors[0];
    EXPECT_EQ(AnalyticsSdk::Calls().size(), 2u) << "analytics goes on in a new store";
    EXPECT_EQ(Engine::ReadWholeFile(db + ".invalid"), junk) << "the damaged file is kept";
    EXPECT_EQ(Engine::ReadWholeFile(db + ".invalid-wal"), "a journal of the old file") << "its journal went with it";

    AnalyticsSdk::Close();  // the next start finds the new store sound
    AnalyticsSdk::LogEvent("level_complete", "level_num", int64_t{1});
    EXPECT_EQ(AnalyticsSdk::Calls().size(), 3u);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(AnalyticsSdkTest, DamageFoundMidSessionSetsTheStoreAsideAndTheCallIsKept) {
    const std::string db = folder.File(AnalyticsSdk::DB_FILE_NAME);
    // Enough events to spread the records over many pages, so that the overwrite below hits record
    // pages.
    for (int i = 0; i < 400; ++i) AnalyticsSdk::LogEvent("level_start", "level_num", int64_t{i});
    // Closing the last connection moves the journal's content into the main file, so the bytes
    // overwritten below are the ones the next session reads.
    AnalyticsSdk::Close();
    // The header and schema still read; the pages of the records do not.
    {
        // Opening with `in` as well as `out` keeps the existing content; `out` alone would
        // truncate the file.
        std::fstream file(db, std::ios::in | std::ios::out | std::ios::binary);
        // With SQLite's default pages of 4096 bytes, the write covers bytes 12288 to 45055, which
        // are pages 4 to 11. Pages 1 to 3 stay as they were.
        file.seekp(3 * 4096);
        const std::string garbage(8 * 4096, '\xff');
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    AnalyticsSdk::LogEvent("level_fail", "level_num", int64_t{1});
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.back());
    EXPECT_TRUE(errors[0].starts_with("Analytics store is damaged")) << errors[0];
    EXPECT_TRUE(Engine::FileExists(db + ".invalid"));
    const auto calls = AnalyticsSdk::Calls();
    // The 400 earlier events stay in the file set aside and are not carried over. The one record
    // is the call that ran into the damage.
    ASSERT_EQ(calls.size(), 1u) << "the call went to the new store";
    EXPECT_EQ(calls[0].name, "level_fail");
}

// The page size and the first page of the b-tree named `name` in a closed database.
std::pair<size_t, size_t> PageOf(const std::string& db, const char* name) {
    // A failure at any step leaves both numbers at 0, which the caller's check on the page
    // catches.
    sqlite3* handle = nullptr;
    sqlite3_stmt* st = nullptr;
    size_t pageSize = 0, page = 0;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(handle, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master WHERE name = ?1",
                           -1, &st, nullptr) == SQLITE_OK) {
        // SQLITE_STATIC makes SQLite use the caller's text without copying it, so `name` has to
        // stay valid until the statement is finalized.
        sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) {
            page = static_cast<size_t>(sqlite3_column_int64(st, 0));
            pageSize = static_cast<size_t>(sqlite3_column_int64(st, 1));
        }
    }
    // Both calls accept null, and a failed open can still hand back a handle that must be closed,
    // so they run on every path.
    sqlite3_finalize(st);
    sqlite3_close(handle);
    return {pageSize, page};
}

// A write cut short: the last call's rows reached the table but not the primary key's index.
// Every statement still runs on such a file, so only a check at open finds it.
TEST_F(AnalyticsSdkTest, AStoreWhoseIndexLacksARowIsSetAsideAtOpen) {
    const std::string db = folder.File(AnalyticsSdk::DB_FILE_NAME);
    for (int64_t i = 0; i < 3; ++i) AnalyticsSdk::LogEvent("level_start", "level_num", i);
    AnalyticsSdk::Close();
    // The image with three events, taken after Close so that the main file holds all of them. Its
    // index page knows rows 1 to 3.
    const std::string before = *Engine::ReadWholeFile(db);
    AnalyticsSdk::LogEvent("level_fail", "level_num", int64_t{3});
    AnalyticsSdk::Close();
    std::string cut = *Engine::ReadWholeFile(db);
    const auto [pageSize, page] = PageOf(db, "sqlite_autoindex_parameters_1");
    // Page 1 holds the file header and the schema, so a real index starts later. This also stops
    // the test when PageOf found nothing and returned 0.
    ASSERT_GT(page, 1u);
    // Equal sizes mean that the fourth event added no page, so the same offset can be used in both
    // images.
    ASSERT_EQ(before.size(), cut.size()) << "the index is one page in both";
    // SQLite counts pages from 1: with pages of 4096 bytes, page 5 would start at byte 16384.
    const size_t at = (page - 1) * pageSize;
    cut.replace(at, pageSize, before, at, pageSize);
    ASSERT_EQ(Engine::WriteFileAtomically(db, cut), "");
    ASSERT_TRUE(errors.empty());

    AnalyticsSdk::LogEvent("level_complete", "level_num", int64_t{4});
    ASSERT_EQ(errors.size(), 1u);
    // Each event has one parameter, so the fourth event's parameter is row 4: present in the
    // table, absent from the restored index page.
    EXPECT_TRUE(errors[0].starts_with("Analytics store is damaged (integrity check: row 4 missing from index")) << errors[0];
    EXPECT_EQ(Engine::ReadWholeFile(db + ".invalid"), cut) << "the damaged file is kept";
    const auto calls = AnalyticsSdk::Calls();
    ASSERT_EQ(calls.size(), 1u) << "a new store records from here";
    EXPECT_EQ(calls[0].name, "level_complete");
}

TEST_F(AnalyticsSdkTest, AStoreThatCannotBeOpenedIsReportedOnceAndLeftAsItWas) {
    const std::string db = folder.File(AnalyticsSdk::DB_FILE_NAME);
    // A folder in its place: SQLite cannot open it, and it is not a damaged database.
    ASSERT_TRUE(std::filesystem::create_directory(db));
    AnalyticsSdk::LogEvent("level_start", "level_num", int64_t{1});
    AnalyticsSdk::LogEvent("level_fail", "level_num", int64_t{1});
    // Both calls fail to record, but the second adds no line of its own.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Analytics store unavailable")) << errors[0];
    EXPECT_TRUE(AnalyticsSdk::Calls().empty());
    EXPECT_TRUE(std::filesystem::is_directory(db)) << "not set aside";
    EXPECT_TRUE(std::filesystem::is_empty(db));
}

// SQLite's own no-follow flag refused a link anywhere in the path: a home behind a link lost
// every event. Only the last component counts, and a link there is settled as for every file.
TEST_F(AnalyticsSdkTest, AStoreReachedThroughALinkedFolderKeepsItsEvents) {
    AnalyticsSdk::Close();
    const std::string real = folder.File("var-home"), linked = folder.File("home");
    ASSERT_TRUE(std::filesystem::create_directories(real + "/data"));
    // A relative target is resolved from the link's own folder, so `home` leads to the `var-home`
    // beside it.
    ASSERT_EQ(::symlink("var-home", linked.c_str()), 0);
    Engine::DataFolder::Use(linked + "/data");
    const std::string outside = folder.File("outside.db");
    // The link's target does not exist yet. A journal opened through the link would create
    // `outside.db`, which is what the last check looks for.
    ASSERT_EQ(::symlink(outside.c_str(), (real + "/data/" + AnalyticsSdk::DB_FILE_NAME + "-wal").c_str()), 0);
    for (int i = 0; i < 3; ++i) AnalyticsSdk::LogEvent("level_start", "level_num", int64_t{i});
    // The message after `<<` is evaluated only when the check fails, so `front()` is not called on
    // an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(AnalyticsSdk::Calls().size(), 3u);
    AnalyticsSdk::Close();
    EXPECT_TRUE(std::filesystem::is_regular_file(real + "/data/" + AnalyticsSdk::DB_FILE_NAME));
    EXPECT_FALSE(std::filesystem::exists(outside)) << "the journal was not written through a link";
}

// SQLite takes an empty file for a new database: one found at start is said, then used.
TEST_F(AnalyticsSdkTest, AnEmptyStoreFoundAtStartIsSaidInOneLine) {
    AnalyticsSdk::Close();
    const std::string db = folder.File(AnalyticsSdk::DB_FILE_NAME);
    ASSERT_EQ(Engine::WriteFileAtomically(db, ""), "");
    std::vector<std::string> warnings;
    // The fixture gathers errors, and this line is a warning, so the test needs its own listener.
    Engine::Connection listening = Engine::Log::MessageReceived().Connect(
        [&](const std::string& m, const std::string&, Engine::LogLevel l) {
            if (l == Engine::LogLevel::Warning) warnings.push_back(m);
        });
    AnalyticsSdk::LogEvent("level_start", "level_num", int64_t{1});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(db + " was empty"), std::string::npos) << warnings[0];
    EXPECT_EQ(AnalyticsSdk::Calls().size(), 1u);
}

// A long session appends for hours; the store's memory must not follow its file's size.
TEST_F(AnalyticsSdkTest, TheStoresMemoryStaysBoundedAsItsFileGrows) {
    std::string error;
    Platform::Analytics::AnalyticsStore store(folder.File("long.db"), error);
    ASSERT_TRUE(store.usable()) << error;
    const std::string padding(200, 'p');
    // The padding alone comes to 4000 * 200 = 800,000 bytes; the other columns and the index take
    // the files past the 1 MiB asserted below.
    for (int64_t i = 0; i < 4000; ++i)
        ASSERT_EQ(store.AddEvent("level_start", {{"level_num", i}, {"note", padding}}), "");
    auto sizeOf = [&](const char* name) {
        // The journal may not exist at this point. The error_code overload reports that without
        // throwing, and a missing file counts as 0 bytes.
        std::error_code missing;
        const auto bytes = std::filesystem::file_size(folder.File(name), missing);
        return missing ? 0 : bytes;
    };
    const auto fileBytes = sizeOf("long.db") + sizeOf("long.db-wal");
    ASSERT_GT(fileBytes, 1u << 20);
    // The limit is 262,144 bytes, a quarter of the smallest file size accepted above, so a cache
    // that held the whole file would fail here.
    EXPECT_LT(store.CacheBytes(), 256u << 10) << "file " << fileBytes << " bytes";
    // Read back after the cache was measured, so that this pass over all records cannot affect the
    // figure.
    EXPECT_EQ(store.ReadCalls(error).size(), 4000u) << error;
}

TEST_F(AnalyticsSdkTest, EveryCallIsTracedAsAnSdkLine) {
    const std::string path = folder.File("trace.jsonl");
    ASSERT_TRUE(Engine::Trace::Open(path));
    AnalyticsSdk::SetUserProperty("p", "v");
    AnalyticsSdk::LogEvent("level_complete", std::vector<Parameter>{{"level_num", int64_t{2}}, {"move_count", int64_t{3}}});
    // The trace is closed before it is read, so that both lines are complete in the file.
    Engine::Trace::Close();
    std::vector<nlohmann::json> lines;
    std::istringstream in(*Engine::ReadWholeFile(path));
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "sdk");
    EXPECT_EQ(lines[0]["name"], "AnalyticsSdk.SetUserProperty");
    EXPECT_EQ(lines[0]["args"], nlohmann::json::parse(R"(["p","v"])"));
    EXPECT_EQ(lines[1]["name"], "AnalyticsSdk.LogEvent");
    // An event's parameters become one object after its name, and integers stay JSON numbers. The
    // comparison does not depend on the order of the keys.
    EXPECT_EQ(lines[1]["args"], nlohmann::json::parse(R"(["level_complete",{"level_num":2,"move_count":3}])"));
}

}  // namespace
