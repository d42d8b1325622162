#include "platform/analytics/AnalyticsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/StoredFile.h"

#include "engine/core/Time.h"

namespace Platform::Analytics {

namespace {

// The store only appends, so a small page cache loses nothing; SQLite's default (2 MB) would keep
// every page written since start-up and grow the game's memory level after level.
constexpr int CACHE_KIB = 128;

// Runs at every open, hence IF NOT EXISTS. In WAL mode, NORMAL skips the sync at each commit: a
// power loss may cost the latest calls but does not corrupt the database. `seq` gives the order of
// the calls, and a parameter fills one of the three value columns according to its type.
constexpr const char* SCHEMA =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS records("
    "  seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  kind TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  value TEXT,"
    "  realtime REAL NOT NULL);"
    "CREATE TABLE IF NOT EXISTS parameters("
    "  record INTEGER NOT NULL REFERENCES records(seq),"
    "  position INTEGER NOT NULL,"
    "  name TEXT NOT NULL,"
    "  int_value INTEGER,"
    "  real_value REAL,"
    "  text_value TEXT,"
    "  PRIMARY KEY(record, position));"
    "CREATE TABLE IF NOT EXISTS user_properties("
    "  name TEXT PRIMARY KEY,"
    "  value TEXT NOT NULL);";

// Extended result codes keep the primary code in their low byte: 267 & 0xff is 11, SQLITE_CORRUPT,
// so the finer variants count as damage too.
bool IsDamage(int code) { return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB; }

// True for a regular, non-empty file that does not begin as every SQLite database does.
bool IsForeignFile(const std::string& path) {
    static constexpr char MAGIC[] = "SQLite format 3";  // with its terminating zero: 16 bytes
    std::string error;
    const int fd = Engine::OpenStoredFileForReading(path, error);
    // A missing or unreadable file is not called foreign; Open creates it or reports why it
    // cannot.
    if (fd < 0) return false;
    // Zeroed so that a file shorter than the header is compared against zeros and not against
    // stray bytes.
    char head[sizeof MAGIC] = {};
    const ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    // An empty file passes, since SQLite takes it for a new database.
    return n > 0 && std::memcmp(head, MAGIC, sizeof MAGIC) != 0;
}

// Finalizes on scope exit; keeps the error paths short.
struct Finalizer {
    sqlite3_stmt* st = nullptr;
    // Finalizing a null statement does nothing, so this holds even when preparing failed.
    ~Finalizer() { sqlite3_finalize(st); }
};

// Resets a prepared statement for its next use, whatever happened this time.
struct ResetOnExit {
    sqlite3_stmt* st;
    ~ResetOnExit() {
        sqlite3_reset(st);
        // Bindings survive a reset. insertParameter binds just one of its three value columns, so
        // without this a text parameter following an integer one would be stored with the old
        // integer as well.
        sqlite3_clear_bindings(st);
    }
};

void BindText(sqlite3_stmt* st, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string need not outlive the
    // call; the explicit size keeps embedded zero characters.
    sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* st, int column) {
    // The text is fetched before its size, because sqlite3_column_bytes then counts the bytes of
    // this UTF-8 form. SQL NULL reads as an empty string.
    const unsigned char* text = sqlite3_column_text(st, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(st, column)))
                : std::string();
}

}  // namespace

// Members start null so that a set only partly prepared, as when Open fails midway, can still be
// destroyed.
struct AnalyticsStore::Statements {
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* insertRecord = nullptr;
    sqlite3_stmt* insertParameter = nullptr;
    sqlite3_stmt* upsertProperty = nullptr;
    ~Statements() {
        for (sqlite3_stmt* st : {begin, commit, rollback, insertRecord, insertParameter, upsertProperty})
            sqlite3_finalize(st);
    }
};

std::string AnalyticsStore::Open() {
    // SQLite's own no-follow flag refuses a link anywhere in the path (a home behind a link), so
    // the files it opens are settled as every stored file is; only the last component matters.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) Engine::SettleStoredLink(_path + suffix);
    // SQLite takes an empty file for a new database; one the game did not just make is worth a
    // line. (A store killed before its first checkpoint is empty beside a journal that holds it.)
    struct stat st{}, journal{};
    const bool journalHolds = ::stat((_path + "-wal").c_str(), &journal) == 0 && journal.st_size > 0;
    if (::stat(_path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 && !journalHolds)
        Engine::Log::Warning("Analytics store " + _path + " was empty (0 bytes); a new store is begun in it");
    // Created private first when missing: SQLite gives its journal files the database's mode.
    const int fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, Engine::PRIVATE_FILE_MODE);
    if (fd >= 0) ::close(fd);
    if (sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return Fail("cannot open");
    sqlite3_busy_timeout(_db, 200);
    const std::string cacheSize = "PRAGMA cache_size=-" + std::to_string(CACHE_KIB) + ";";
    if (sqlite3_exec(_db, cacheSize.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(_db, SCHEMA, nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail("cannot set up");
    _st = std::make_unique<Statements>();
    struct {
        sqlite3_stmt** target;
        const char* sql;
    } prepared[] = {
        {&_st->begin, "BEGIN IMMEDIATE"},
        {&_st->commit, "COMMIT"},
        {&_st->rollback, "ROLLBACK"},
        {&_st->insertRecord, "INSERT INTO records(kind, name, value, realtime) VALUES(?1, ?2, ?3, ?4)"},
        {&_st->insertParameter,
         "INSERT INTO parameters(record, position, name, int_value, real_value, text_value) "
         "VALUES(?1, ?2, ?3, ?4, ?5, ?6)"},
        {&_st->upsertProperty,
         "INSERT INTO user_properties(name, value) VALUES(?1, ?2) "
         "ON CONFLICT(name) DO UPDATE SET value = excluded.value"},
    };
    for (auto& p : prepared) {
        if (sqlite3_prepare_v2(_db, p.sql, -1, p.target, nullptr) != SQLITE_OK) return Fail("cannot prepare");
    }
    return "";
}

AnalyticsStore::AnalyticsStore(const std::string& path, std::string& error) : _path(path) {
    // A file that is not SQLite's at all is set aside before SQLite opens it, which would drop
    // the journal beside it; damage further in shows as the first statements fail.
    if (IsForeignFile(_path) && !(error = SetAside("file is not a database")).empty()) return;
    error = Open();
    if (error.empty()) {
        // Damage that no statement trips over (an index short of a row) would let the game go on
        // writing into the file, a second row under one key and all; it is found here once.
        const std::string damage = CheckIntegrity();
        if (damage.empty()) return;
        CloseDatabase();
        if ((error = SetAside(damage)).empty()) error = Open();
        return;
    }
    if (_damaged && (error = SetAside(error)).empty()) error = Open();
}

std::string AnalyticsStore::CheckIntegrity() {
    // Not quick_check: it skips comparing indexes with their tables, the damage a cut write leaves.
    Finalizer check;
    if (sqlite3_prepare_v2(_db, "PRAGMA integrity_check(1)", -1, &check.st, nullptr) != SQLITE_OK ||
        sqlite3_step(check.st) != SQLITE_ROW)
        return std::string("integrity check failed: ") + sqlite3_errmsg(_db);
    const std::string first = ColumnText(check.st, 0);
    return first == "ok" ? "" : "integrity check: " + first;
}

void AnalyticsStore::CloseDatabase() {
    _st.reset();
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

std::string AnalyticsStore::SetAside(const std::string& damage) {
    // Cleared so that the flag speaks only of the next failure.
    _damaged = false;
    // The journal files go with their database: a stale one would be replayed into the new store.
    for (const char* part : {"", "-wal", "-shm"}) {
        // The suffix goes before the journal's part: "analytics.db-wal" becomes
        // "analytics.db.invalid-wal", the name SQLite looks for beside "analytics.db.invalid", so
        // the kept copy stays readable with its journal. An earlier copy of the same name is
        // replaced.
        const std::string from = _path + part, to = _path + SET_ASIDE_SUFFIX + part;
        // A part that does not exist is fine, since the journal files are often absent.
        if (std::rename(from.c_str(), to.c_str()) != 0 && errno != ENOENT)
            return "cannot set aside the damaged " + from + " (" + damage + "): " + std::strerror(errno);
    }
    Engine::Log::Error("Analytics store is damaged (" + damage + "); kept as " + _path + SET_ASIDE_SUFFIX +
                       ", starting a new one");
    return "";
}

AnalyticsStore::~AnalyticsStore() { CloseDatabase(); }

size_t AnalyticsStore::CacheBytes() const {
    int used = 0, highWater = 0;
    if (_db) sqlite3_db_status(_db, SQLITE_DBSTATUS_CACHE_USED, &used, &highWater, 0);
    return static_cast<size_t>(used);
}

std::string AnalyticsStore::Fail(const char* what) {
    _damaged = _db && IsDamage(sqlite3_errcode(_db));
    std::string message = std::string(what) + " " + _path + ": " + (_db ? sqlite3_errmsg(_db) : "out of memory");
    CloseDatabase();
    return message;
}

std::string AnalyticsStore::Transact(const std::function<bool()>& body) {
    if (!_db) return "store is not open";
    auto step = [](sqlite3_stmt* st) {
        ResetOnExit reset{st};
        return sqlite3_step(st);
    };
    std::string error;
    int code = SQLITE_OK;
    if (step(_st->begin) != SQLITE_DONE) {
        error = sqlite3_errmsg(_db);
        code = sqlite3_errcode(_db);
    } else if (!body() || step(_st->commit) != SQLITE_DONE) {
        error = sqlite3_errmsg(_db);
        code = sqlite3_errcode(_db);
        step(_st->rollback);
    }
    if (error.empty() || !IsDamage(code) || _startedOver) return error;
    // Damage found mid-session: the same set-aside as at start, and the call goes to the new store.
    _startedOver = true;
    CloseDatabase();
    if (std::string failure = SetAside(error); !failure.empty()) return failure;
    if (std::string failure = Open(); !failure.empty()) return failure;
    return Transact(body);
}

std::string AnalyticsStore::AddEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    return Transact([&] {
        {
            ResetOnExit reset{_st->insertRecord};
            BindText(_st->insertRecord, 1, "event");
            BindText(_st->insertRecord, 2, name);
            sqlite3_bind_null(_st->insertRecord, 3);
            sqlite3_bind_double(_st->insertRecord, 4, Engine::Time::realtimeAsDouble());
            if (sqlite3_step(_st->insertRecord) != SQLITE_DONE) return false;
        }
        // `seq` is the table's rowid, so this is the new record's key. It is read before the loop
        // because each parameter insert changes the last rowid.
        const sqlite3_int64 record = sqlite3_last_insert_rowid(_db);
        int position = 0;
        for (const Parameter& p : parameters) {
            sqlite3_stmt* st = _st->insertParameter;
            ResetOnExit reset{st};
            sqlite3_bind_int64(st, 1, record);
            // Counts from 0 within the event. With the record it forms the primary key, so two
            // parameters of the same name can coexist and are read back in order.
            sqlite3_bind_int(st, 2, position++);
            BindText(st, 3, p.name);
            // Just one of the three binds applies; the other columns stay NULL, which is how
            // ReadCalls recovers the type.
            if (auto* i = std::get_if<int64_t>(&p.value)) sqlite3_bind_int64(st, 4, *i);
            if (auto* d = std::get_if<double>(&p.value)) sqlite3_bind_double(st, 5, *d);
            if (auto* s = std::get_if<std::string>(&p.value)) BindText(st, 6, *s);
            if (sqlite3_step(st) != SQLITE_DONE) return false;
        }
        return true;
    });
}

std::string AnalyticsStore::SetUserProperty(const std::string& name, const std::string& value) {
    // The history row and the current value share one transaction, so they cannot drift apart.
    // Setting "plan" to "a" and then "b" leaves two records but a single user_properties row,
    // holding "b".
    return Transact([&] {
        {
            ResetOnExit reset{_st->insertRecord};
            BindText(_st->insertRecord, 1, "user_property");
            BindText(_st->insertRecord, 2, name);
            BindText(_st->insertRecord, 3, value);
            sqlite3_bind_double(_st->insertRecord, 4, Engine::Time::realtimeAsDouble());
            if (sqlite3_step(_st->insertRecord) != SQLITE_DONE) return false;
        }
        ResetOnExit reset{_st->upsertProperty};
        BindText(_st->upsertProperty, 1, name);
        BindText(_st->upsertProperty, 2, value);
        return sqlite3_step(_st->upsertProperty) == SQLITE_DONE;
    });
}

std::vector<RecordedCall> AnalyticsStore::ReadCalls(std::string& error) {
    std::vector<RecordedCall> calls;
    if (!_db) {
        error = "store is not open";
        return calls;
    }
    // One query walks the records and the other runs again for each of them; both are finalized on
    // every way out.
    Finalizer records, params;
    const char* recordsSql = "SELECT seq, kind, name, value FROM records ORDER BY seq";
    const char* paramsSql =
        "SELECT name, int_value, real_value, text_value FROM parameters WHERE record = ?1 ORDER BY position";
    if (sqlite3_prepare_v2(_db, recordsSql, -1, &records.st, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(_db, paramsSql, -1, &params.st, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(_db);
        return calls;
    }
    int rc;
    while ((rc = sqlite3_step(records.st)) == SQLITE_ROW) {
        RecordedCall call;
        // The inserts write two kinds, "event" and "user_property"; whatever is not the first is
        // read as the second.
        call.kind = ColumnText(records.st, 1) == "event" ? RecordedCall::Kind::Event : RecordedCall::Kind::UserProperty;
        call.name = ColumnText(records.st, 2);
        call.value = ColumnText(records.st, 3);
        // Resets the parameter query at the end of each round, because SQLite refuses new bindings
        // on a statement that is still being stepped.
        ResetOnExit reset{params.st};
        sqlite3_bind_int64(params.st, 1, sqlite3_column_int64(records.st, 0));
        while (sqlite3_step(params.st) == SQLITE_ROW) {
            // The zero is a placeholder that one of the branches below replaces. A stored 3 has
            // int_value set and comes back as int64_t, while 3.0 was put in real_value and stays a
            // double.
            Parameter p{ColumnText(params.st, 0), int64_t{0}};
            if (sqlite3_column_type(params.st, 1) != SQLITE_NULL)
                p.value = static_cast<int64_t>(sqlite3_column_int64(params.st, 1));
            else if (sqlite3_column_type(params.st, 2) != SQLITE_NULL)
                p.value = sqlite3_column_double(params.st, 2);
            else
                p.value = ColumnText(params.st, 3);
            call.parameters.push_back(std::move(p));
        }
        calls.push_back(std::move(call));
    }
    // The loop ends on any code but SQLITE_ROW; only SQLITE_DONE means that all records were read.
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(_db);
    return calls;
}

std::optional<std::string> AnalyticsStore::ReadUserProperty(const std::string& name, std::string& error) {
    if (!_db) {
        error = "store is not open";
        return std::nullopt;
    }
    Finalizer query;
    if (sqlite3_prepare_v2(_db, "SELECT value FROM user_properties WHERE name = ?1", -1, &query.st, nullptr) !=
        SQLITE_OK) {
        error = sqlite3_errmsg(_db);
        return std::nullopt;
    }
    BindText(query.st, 1, name);
    if (sqlite3_step(query.st) == SQLITE_ROW) return ColumnText(query.st, 0);
    // A name without a row gives an empty optional and leaves `error` untouched, unlike a property
    // set to "", which gives an empty string.
    return std::nullopt;
}

}  // namespace Platform::Analytics
