#include "platform/storage/Prefs.h"

#include "platform/core/FloatText.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolderFile.h"
#include "platform/storage/PrefsTransaction.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {
// The exact text SQLite keeps for our table. Comparing it whole is the schema check: a file whose table
// differs in any column, key or constraint is not a store this code can trust to keep one row per key.
constexpr const char* kCreateTable = "CREATE TABLE prefs ("
                                     "key TEXT PRIMARY KEY NOT NULL, "
                                     "type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')), "
                                     "value)";
constexpr const char* kStoreFileName = "prefs.sqlite";
// A second game instance may hold the file for a moment; waiting beats failing over to memory.
constexpr int kBusyTimeoutMs = 2000;

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// One open store with the statements every call reuses. Statements are declared after the database so
// they are finalised before it closes.
struct Connection {
    Database db;
    std::string file; // empty for the in-memory store
    Statement get, set, has, remove, removeAll, dump;
    // PrefsTransaction nesting: the outermost one began `BEGIN IMMEDIATE` when `grouped` is set. A
    // group that SQLite rolled back on its own (a full disk mid-group) is `broken`: its later values
    // are refused rather than committed one by one without the ones before them.
    int groupDepth = 0;
    bool grouped = false;
    bool broken = false;
};

enum class Verdict { Ready, Corrupt, Failed };

struct Attempt {
    std::unique_ptr<Connection> connection;
    Verdict verdict = Verdict::Failed;
    std::string reason;
};

// One Prefs object's store and what it has said about it.
struct Store {
    std::unique_ptr<Connection> connection;
    // Why values set since the last open may not be kept; empty while they are.
    std::string saveProblem;
    // Write failures (a full disk, a read-only folder) tend to repeat on every call; one line until the
    // store works again says enough.
    bool failureReported = false;
};

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool Succeeded(int rc) {
    return rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE;
}

std::string Describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    // The connection's own message often says more (which table, which statement), when it is about
    // this same error.
    if (db && sqlite3_errcode(db) == rc && text != sqlite3_errmsg(db))
        text += std::string(": ") + sqlite3_errmsg(db);
    return text;
}

// Leaves a statement ready for its next use whatever path the caller returns by; a SELECT left
// stepping would keep a read transaction open and stall the journal's checkpoints.
class ResetOnExit {
  public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

  private:
    sqlite3_stmt* statement_;
};

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int Execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

int Prepare(sqlite3* db, const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc;
}

// Runs a one-column query and hands back the first row's text.
int QueryText(sqlite3* db, const char* sql, std::string& out, bool& found) {
    Statement statement;
    int rc = Prepare(db, sql, statement);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.get());
    found = rc == SQLITE_ROW;
    if (found) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        out = text ? text : "";
    }
    return rc;
}

// Each commit appends to the write-ahead journal and syncs it before the setter returns, so neither a
// kill nor a power cut can take a returned value back. The in-memory store keeps its own journal mode.
int ConfigureDurability(Connection& c) {
    if (c.file.empty()) return SQLITE_OK;
    std::string mode;
    bool found = false;
    const int rc = QueryText(c.db.get(), "PRAGMA journal_mode = WAL", mode, found);
    if (!Succeeded(rc)) return rc;
    return Execute(c.db.get(), "PRAGMA synchronous = FULL");
}

Attempt Judge(std::unique_ptr<Connection> c, int rc, const std::string& step) {
    Attempt attempt;
    attempt.reason = step + ": " + Describe(c->db.get(), rc);
    attempt.verdict = IsCorruption(rc) ? Verdict::Corrupt : Verdict::Failed;
    return attempt;
}

Attempt Corrupt(const std::string& reason) {
    Attempt attempt;
    attempt.verdict = Verdict::Corrupt;
    attempt.reason = reason;
    return attempt;
}

// quick_check reads every page and btree without the slow index cross-checks; enough to find a file
// that was cut short or overwritten before any value is trusted.
int CheckIntegrity(Connection& c, std::string& problem) {
    std::string result;
    bool found = false;
    const int rc = QueryText(c.db.get(), "PRAGMA quick_check(1)", result, found);
    if (Succeeded(rc) && result != "ok") problem = found ? result : "no integrity result";
    return rc;
}

// A file with no tables is a store that was never written (or a new file) and still needs the table.
// Anything else must hold our table exactly.
int CheckSchema(Connection& c, bool& empty, std::string& problem) {
    std::string count;
    bool found = false;
    int rc = QueryText(c.db.get(), "SELECT count(*) FROM sqlite_master", count, found);
    if (!Succeeded(rc)) return rc;
    empty = count == "0";
    if (empty) return SQLITE_OK;
    std::string sql;
    rc = QueryText(c.db.get(), "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", sql,
                   found);
    if (!Succeeded(rc)) return rc;
    if (!found)
        problem = "no prefs table";
    else if (sql != kCreateTable)
        problem = "unexpected prefs table: " + sql;
    return SQLITE_OK;
}

int PrepareStatements(Connection& c) {
    sqlite3* db = c.db.get();
    const std::pair<Statement*, const char*> statements[] = {
        {&c.get, "SELECT value FROM prefs WHERE key = ?1 AND type = ?2"},
        {&c.set, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
        {&c.has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&c.remove, "DELETE FROM prefs WHERE key = ?1"},
        {&c.removeAll, "DELETE FROM prefs"},
        {&c.dump, "SELECT key, type, value FROM prefs ORDER BY key"},
    };
    for (const auto& [statement, sql] : statements) {
        const int rc = Prepare(db, sql, *statement);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

enum class Access { ReadWrite, ReadOnly };

// Opens `file` (an empty name opens the in-memory store) and decides whether it can be used. A
// read-only store is only judged: its journal mode stays as found and no table is made.
// The file as an SQLite URI that opens it as it stands: no journal is read or made, no lock taken.
std::string ImmutableUri(const std::string& file) {
    std::string uri = "file:";
    for (const char c : fs::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* digits = "0123456789ABCDEF";
            uri += '%';
            uri += digits[(c >> 4) & 0xf];
            uri += digits[c & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

bool FolderWritable(const std::string& file) {
    const fs::path folder = fs::path(file).parent_path();
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

// A journal with something in it, or its index: then the file alone is not the whole store.
bool JournalBeside(const std::string& file) {
    std::error_code ec;
    const auto walSize = fs::file_size(file + "-wal", ec);
    return (!ec && walSize > 0) || fs::exists(file + "-shm", ec);
}

Attempt TryOpen(const std::string& file, Access access = Access::ReadWrite) {
    auto c = std::make_unique<Connection>();
    c->file = file;
    sqlite3* raw = nullptr;
    int flags = access == Access::ReadOnly
                    ? SQLITE_OPEN_READONLY
                    : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | (file.empty() ? SQLITE_OPEN_MEMORY : 0);
    // A store, or a folder on the way to it, that is a link would have SQLite write a file elsewhere.
    if (!file.empty()) flags |= SQLITE_OPEN_NOFOLLOW;
    std::string name = file.empty() ? ":memory:" : file;
    // Reading a journaled store needs its shared index beside it. In a folder this process may not write,
    // a store without a journal (every game closed cleanly) is read as the file stands.
    if (access == Access::ReadOnly && !FolderWritable(file) && !JournalBeside(file)) {
        name = ImmutableUri(file);
        flags |= SQLITE_OPEN_URI;
    }
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    c->db.reset(raw);
    if (rc != SQLITE_OK && raw && sqlite3_extended_errcode(raw) == SQLITE_CANTOPEN_SYMLINK)
        return Judge(std::move(c), rc, "open: it is a symbolic link, which the game does not write through");
    if (rc != SQLITE_OK) return Judge(std::move(c), rc, "open");
    sqlite3_extended_result_codes(c->db.get(), 1);
    sqlite3_busy_timeout(c->db.get(), kBusyTimeoutMs);
    // Judge the file before anything is written to it: a file moved aside must be kept as it was found.
    // Closing would otherwise checkpoint a journal into it, or delete a journal SQLite could not use.
    sqlite3_db_config(c->db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string problem;
    if (rc = CheckIntegrity(*c, problem); !Succeeded(rc)) return Judge(std::move(c), rc, "integrity check");
    if (!problem.empty()) return Corrupt("integrity check: " + problem);
    bool empty = false;
    if (rc = CheckSchema(*c, empty, problem); !Succeeded(rc)) return Judge(std::move(c), rc, "schema check");
    if (!problem.empty()) return Corrupt("schema check: " + problem);
    if (access == Access::ReadOnly && empty) {
        Attempt attempt;
        attempt.reason = "empty";
        attempt.verdict = Verdict::Corrupt; // never written: read as an empty store by the caller
        return attempt;
    }
    if (access == Access::ReadWrite && (rc = ConfigureDurability(*c), !Succeeded(rc)))
        return Judge(std::move(c), rc, "journal setup");
    if (empty && (rc = Execute(c->db.get(), kCreateTable)) != SQLITE_OK)
        return Judge(std::move(c), rc, "table creation");
    if (rc = PrepareStatements(*c); rc != SQLITE_OK) return Judge(std::move(c), rc, "prepare");
    sqlite3_db_config(c->db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    Attempt attempt;
    attempt.connection = std::move(c);
    attempt.verdict = Verdict::Ready;
    return attempt;
}

// Two failures within a second must not overwrite the copy kept by the first.
std::string UnusedKeptName(const std::string& file) {
    const std::string base = DataFolderFile::CorruptName(file);
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// The journal files move with the store under the names SQLite derives from the kept name, so the kept
// pair opens as it was for whoever looks into it. The shared-memory index is only a cache of the
// journal and is rebuilt from it, so it is dropped.
bool MoveAside(const std::string& file, std::string& kept, std::string& failure) {
    kept = UnusedKeptName(file);
    std::error_code ec;
    fs::rename(file, kept, ec);
    if (ec) {
        failure = "cannot move it aside: " + ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-journal"}) {
        if (!fs::exists(file + suffix, ec)) continue;
        fs::rename(file + suffix, kept + suffix, ec);
        if (ec) fs::remove(file + suffix, ec); // a stale journal would be replayed into the fresh store
    }
    fs::remove(file + "-shm", ec);
    return true;
}

// Keeps the unreadable file, says where it went, and starts an empty store in its place.
Attempt ReplaceCorrupt(const std::string& file, const std::string& reason) {
    std::string kept;
    std::string failure;
    if (!MoveAside(file, kept, failure)) {
        Attempt attempt;
        attempt.reason = reason + "; " + failure;
        return attempt;
    }
    Log::Warning("Preferences store " + file + " could not be read (" + reason + "); kept it as " + kept +
                 " and started an empty store");
    Attempt fresh = TryOpen(file);
    // A fresh file that is corrupt at once is beyond repair here; memory is the only safe place left.
    if (fresh.verdict == Verdict::Corrupt) fresh.verdict = Verdict::Failed;
    return fresh;
}

void OpenMemory(Store& store) {
    store.connection.reset();
    store.saveProblem.clear();
    Attempt attempt = TryOpen("");
    if (attempt.verdict == Verdict::Ready)
        store.connection = std::move(attempt.connection);
    else
        Log::Error("Preferences cannot even be kept in memory (" + attempt.reason + ")");
}

bool Adopt(Store& store, Attempt attempt, const std::string& file) {
    if (attempt.verdict == Verdict::Ready) {
        store.connection = std::move(attempt.connection);
        store.failureReported = false;
        return true;
    }
    const std::string problem = "Preferences cannot be stored in " + file + " (" + attempt.reason +
                                "); they are kept in memory until the game quits";
    Log::Error(problem);
    OpenMemory(store);
    store.saveProblem = problem;
    return false;
}

bool OpenFile(Store& store, const std::string& file) {
    store.connection.reset();
    store.saveProblem.clear();
    Attempt attempt = TryOpen(file);
    if (attempt.verdict == Verdict::Corrupt) {
        attempt.connection.reset(); // the file must be closed before it can be moved
        attempt = ReplaceCorrupt(file, attempt.reason);
    }
    return Adopt(store, std::move(attempt), file);
}

Connection* Current(Store& store) {
    if (!store.connection) OpenMemory(store);
    return store.connection.get();
}

void ReportFailure(Store& store, const char* action, const std::string& key, int rc) {
    sqlite3* db = store.connection ? store.connection->db.get() : nullptr;
    const std::string line =
        std::string("Preferences could not ") + action + " \"" + key + "\": " + Describe(db, rc);
    // A value that did not reach the file is lost when the game quits, whatever later writes do.
    const bool writes = std::string(action) != "read" && std::string(action) != "list";
    if (writes && store.saveProblem.empty()) store.saveProblem = line;
    if (store.failureReported) return;
    store.failureReported = true;
    Log::Error(line);
}

// Runs one call against the store. A store found corrupt while in use is handled like one found at
// open, and the call is repeated once on the fresh store so a setter still lands.
void Run(Store& store, const char* action, const std::string& key,
         const std::function<int(Connection&)>& call) {
    Connection* c = Current(store);
    if (!c) return;
    if (c->broken) {
        ReportFailure(store, action, key, SQLITE_ABORT);
        return;
    }
    int rc = call(*c);
    if (c->grouped && !Succeeded(rc) && sqlite3_get_autocommit(c->db.get())) c->broken = true;
    // Inside a group the values before this one are not on the file yet: a fresh store would get this
    // one without them, so the group fails as a whole instead.
    if (IsCorruption(rc) && !c->file.empty() && c->groupDepth == 0) {
        const std::string file = c->file;
        const std::string reason = Describe(c->db.get(), rc);
        store.connection.reset();
        Adopt(store, ReplaceCorrupt(file, reason), file);
        if (!(c = Current(store))) return;
        rc = call(*c);
    }
    if (Succeeded(rc))
        store.failureReported = false;
    else
        ReportFailure(store, action, key, rc);
}

// Finds the key's value stored with `type`; `read` sees the value column only when such a row exists.
void Lookup(Store& store, const std::string& key, const char* type,
            const std::function<void(sqlite3_stmt*)>& read) {
    Run(store, "read", key, [&](Connection& c) {
        sqlite3_stmt* statement = c.get.get();
        ResetOnExit reset(statement);
        BindText(statement, 1, key);
        sqlite3_bind_text(statement, 2, type, -1, SQLITE_STATIC);
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) read(statement);
        return rc;
    });
}

void Save(Store& store, const std::string& key, const char* type,
          const std::function<void(sqlite3_stmt*)>& bindValue) {
    Run(store, "write", key, [&](Connection& c) {
        sqlite3_stmt* statement = c.set.get();
        ResetOnExit reset(statement);
        BindText(statement, 1, key);
        sqlite3_bind_text(statement, 2, type, -1, SQLITE_STATIC);
        bindValue(statement);
        return sqlite3_step(statement);
    });
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return bytes ? std::string(bytes, sqlite3_column_bytes(statement, column)) : std::string();
}

std::string FloatJson(double value) {
    if (!std::isfinite(value)) return "null"; // JSON has no NaN or infinity
    return FloatText::Shortest(static_cast<float>(value));
}

std::string StringJson(const std::string& value) {
    // Strings set by the game are UTF-8; anything else is shown with replacement characters rather than
    // failing the whole listing.
    return nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string ValueJson(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return FloatJson(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
        return "null";
    default:
        return StringJson(ColumnText(statement, column));
    }
}
} // namespace

namespace {
// Runs `readAndWrite` inside one write transaction, taken before the read so no other connection can
// write in between; anything that fails rolls the whole change back.
int InTransaction(Connection& c, const std::function<int()>& readAndWrite) {
    // Within a PrefsTransaction the write lock is already held; a savepoint undoes this change alone.
    const bool outermost = sqlite3_get_autocommit(c.db.get()) != 0;
    int rc = Execute(c.db.get(), outermost ? "BEGIN IMMEDIATE" : "SAVEPOINT change");
    if (rc != SQLITE_OK) return rc;
    rc = readAndWrite();
    if (Succeeded(rc)) rc = Execute(c.db.get(), outermost ? "COMMIT" : "RELEASE change");
    if (!Succeeded(rc) && !sqlite3_get_autocommit(c.db.get()))
        Execute(c.db.get(), outermost ? "ROLLBACK" : "ROLLBACK TO change; RELEASE change");
    return rc;
}

// Reads the key's value stored with `type` inside a transaction already begun; `read` sees the value
// column only when such a row exists.
int ReadInTransaction(Connection& c, const std::string& key, const char* type,
                      const std::function<void(sqlite3_stmt*)>& read) {
    sqlite3_stmt* statement = c.get.get();
    ResetOnExit reset(statement);
    BindText(statement, 1, key);
    sqlite3_bind_text(statement, 2, type, -1, SQLITE_STATIC);
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) read(statement);
    return rc == SQLITE_ROW ? SQLITE_OK : rc;
}

int WriteInTransaction(Connection& c, const std::string& key, const char* type,
                       const std::function<void(sqlite3_stmt*)>& bindValue) {
    sqlite3_stmt* statement = c.set.get();
    ResetOnExit reset(statement);
    BindText(statement, 1, key);
    sqlite3_bind_text(statement, 2, type, -1, SQLITE_STATIC);
    bindValue(statement);
    return sqlite3_step(statement);
}

std::optional<int> IntColumn(sqlite3_stmt* statement) {
    if (sqlite3_column_type(statement, 0) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 stored = sqlite3_column_int64(statement, 0);
    if (stored < std::numeric_limits<int>::min() || stored > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(stored);
}
} // namespace

struct Prefs::State : Store {};

Prefs::Prefs() : state_(std::make_unique<State>()) {}
Prefs::~Prefs() = default;

bool Prefs::Open(const std::string& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec); // a failure shows up as an open failure with the real reason
    return OpenFile(*state_, (fs::path(dataDir) / kStoreFileName).string());
}

bool Prefs::OpenReadOnly(const std::string& dataDir, std::string& error) {
    state_->connection.reset();
    state_->saveProblem.clear();
    const std::string file = (fs::path(dataDir) / kStoreFileName).string();
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        OpenInMemory();
        return true;
    }
    Attempt attempt = TryOpen(file, Access::ReadOnly);
    if (attempt.verdict == Verdict::Ready) {
        state_->connection = std::move(attempt.connection);
        state_->failureReported = false;
        return true;
    }
    if (attempt.verdict == Verdict::Corrupt && attempt.reason == "empty") {
        OpenInMemory();
        return true;
    }
    error = "the preferences store " + file + " cannot be read (" + attempt.reason + ")";
    OpenInMemory();
    return false;
}

void Prefs::OpenInMemory() {
    OpenMemory(*state_);
}

void Prefs::Close() {
    state_->connection.reset();
}

void Prefs::BeginTransaction() {
    Connection* c = Current(*state_);
    if (!c || c->groupDepth++ > 0) return;
    const int rc = Execute(c->db.get(), "BEGIN IMMEDIATE");
    c->grouped = rc == SQLITE_OK;
    c->broken = false;
    // Without the group each value still commits on its own, which beats losing them.
    if (!c->grouped) ReportFailure(*state_, "begin", "a group of values", rc);
}

void Prefs::EndTransaction() {
    Connection* c = state_->connection.get();
    if (!c || c->groupDepth == 0 || --c->groupDepth > 0) return;
    const bool grouped = std::exchange(c->grouped, false);
    const bool broken = std::exchange(c->broken, false);
    if (!grouped || broken) return;
    const int rc = Execute(c->db.get(), "COMMIT");
    if (rc == SQLITE_OK) {
        state_->failureReported = false;
        return;
    }
    ReportFailure(*state_, "commit", "a group of values", rc);
    if (!sqlite3_get_autocommit(c->db.get())) Execute(c->db.get(), "ROLLBACK");
}

std::string Prefs::ReplaceDamagedValue(const std::string& key, const std::string& what,
                                       const std::string& replacement) {
    const PrefsTransaction together(*this);
    const std::string copy = DataFolderFile::CorruptName(key);
    std::string name = copy;
    for (int n = 2; HasKey(name); ++n)
        name = copy + "-" + std::to_string(n);
    SetString(name, GetString(key));
    SetString(key, replacement);
    Log::Warning("Saved " + what + " \"" + key + "\" could not be read; kept it as \"" + name +
                 "\" and started again");
    return name;
}

int Prefs::GetInt(const std::string& key, int fallback) {
    int value = fallback;
    Lookup(*state_, key, "int",
           [&](sqlite3_stmt* statement) { value = IntColumn(statement).value_or(fallback); });
    return value;
}

float Prefs::GetFloat(const std::string& key, float fallback) {
    float value = fallback;
    Lookup(*state_, key, "float", [&](sqlite3_stmt* statement) {
        switch (sqlite3_column_type(statement, 0)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            value = static_cast<float>(sqlite3_column_double(statement, 0));
            break;
        case SQLITE_NULL: // SQLite keeps a NaN as NULL
            value = std::numeric_limits<float>::quiet_NaN();
            break;
        }
    });
    return value;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
    std::string value = fallback;
    Lookup(*state_, key, "string", [&](sqlite3_stmt* statement) {
        if (sqlite3_column_type(statement, 0) == SQLITE_TEXT) value = ColumnText(statement, 0);
    });
    return value;
}

void Prefs::SetInt(const std::string& key, int value) {
    Save(*state_, key, "int", [&](sqlite3_stmt* statement) { sqlite3_bind_int(statement, 3, value); });
}

void Prefs::SetFloat(const std::string& key, float value) {
    Save(*state_, key, "float", [&](sqlite3_stmt* statement) {
        if (std::isnan(value))
            sqlite3_bind_null(statement, 3);
        else
            sqlite3_bind_double(statement, 3, value);
    });
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Save(*state_, key, "string", [&](sqlite3_stmt* statement) { BindText(statement, 3, value); });
}

int Prefs::UpdateInt(const std::string& key, int fallback, const std::function<int(int)>& change) {
    int result = change(fallback);
    Run(*state_, "write", key, [&](Connection& c) {
        return InTransaction(c, [&] {
            int stored = fallback;
            const int rc = ReadInTransaction(
                c, key, "int", [&](sqlite3_stmt* s) { stored = IntColumn(s).value_or(fallback); });
            if (!Succeeded(rc)) return rc;
            result = change(stored);
            return WriteInTransaction(c, key, "int",
                                      [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, result); });
        });
    });
    return result;
}

std::string Prefs::UpdateString(const std::string& key, const std::string& fallback,
                                const std::function<std::string(const std::string&)>& change) {
    std::string result = change(fallback);
    Run(*state_, "write", key, [&](Connection& c) {
        return InTransaction(c, [&] {
            std::string stored = fallback;
            const int rc = ReadInTransaction(c, key, "string", [&](sqlite3_stmt* s) {
                if (sqlite3_column_type(s, 0) == SQLITE_TEXT) stored = ColumnText(s, 0);
            });
            if (!Succeeded(rc)) return rc;
            result = change(stored);
            return WriteInTransaction(c, key, "string", [&](sqlite3_stmt* s) { BindText(s, 3, result); });
        });
    });
    return result;
}

const std::string& Prefs::SaveProblem() const {
    return state_->saveProblem;
}

bool Prefs::HasKey(const std::string& key) {
    bool found = false;
    Run(*state_, "read", key, [&](Connection& c) {
        sqlite3_stmt* statement = c.has.get();
        ResetOnExit reset(statement);
        BindText(statement, 1, key);
        const int rc = sqlite3_step(statement);
        found = rc == SQLITE_ROW;
        return rc;
    });
    return found;
}

void Prefs::DeleteKey(const std::string& key) {
    Run(*state_, "delete", key, [&](Connection& c) {
        sqlite3_stmt* statement = c.remove.get();
        ResetOnExit reset(statement);
        BindText(statement, 1, key);
        return sqlite3_step(statement);
    });
}

void Prefs::DeleteAll() {
    Run(*state_, "delete", "every key", [&](Connection& c) {
        sqlite3_stmt* statement = c.removeAll.get();
        ResetOnExit reset(statement);
        return sqlite3_step(statement);
    });
}

std::vector<Prefs::Entry> Prefs::Dump() {
    std::vector<Entry> entries;
    Run(*state_, "list", "every key", [&](Connection& c) {
        sqlite3_stmt* statement = c.dump.get();
        ResetOnExit reset(statement);
        entries.clear(); // a listing cut short by corruption is redone on the fresh store
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            entries.push_back({ColumnText(statement, 0), ColumnText(statement, 1), ValueJson(statement, 2)});
        return rc;
    });
    return entries;
}
