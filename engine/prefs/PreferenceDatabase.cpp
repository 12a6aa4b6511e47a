#include "engine/prefs/PreferenceDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kInMemory = ":memory:";

/// A store that opened without a writable file (the disk was full) tries again this often, at the
/// next write after the interval; a failed open is cheap but not free, and writes come with coins.
constexpr std::chrono::seconds kReopenInterval{5};

/// Written in every file we create, so another program's SQLite file is never taken for ours.
constexpr std::int64_t kApplicationId = 0x4B4C5046; // "KLPF"
/// Bumped when the table layout changes; a file with another version is not read as ours.
constexpr std::int64_t kSchemaVersion = 1;

/// The one table. `kind` is the PreferenceValue index; `value` has no declared type so SQLite keeps
/// each value exactly as bound (no affinity conversions). A float row may hold NULL because SQLite
/// stores a bound NaN as NULL; it reads back as NaN. The CHECK keeps kind and value consistent,
/// and the integrity check at open reports rows that break it (they are dropped one by one).
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, "
    "CHECK ((kind = 0 AND typeof(value) = 'integer') OR (kind = 1 AND typeof(value) IN ('real', 'null')) "
    "OR (kind = 2 AND typeof(value) = 'text'))) WITHOUT ROWID";

/// A second process holding a write lock (another copy of the game, a backup tool) gets this long
/// to finish before the open gives up. Writes during play never wait: they fail as busy at once and
/// the store keeps them for a later try, so a held lock cannot stall frames.
constexpr int kOpenBusyTimeoutMs = 2000;

/// Files SQLite may keep beside a database; they belong to it and move with it.
constexpr const char* kSideFileSuffixes[] = {"-wal", "-shm", "-journal"};

enum class Verdict {
    Ready,   ///< open, schema in place, rows loaded
    Damaged, ///< the file's content cannot be used: move it aside and start fresh
    Failed,  ///< something outside the file's content stops us (permissions, locks, I/O): give up
};

/// A prepared statement that is finalised when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// SQLITE_ROW, SQLITE_DONE or the error (a failed prepare reports its own error here).
    int step() { return rc_ == SQLITE_OK ? sqlite3_step(stmt_) : rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

/// Runs a query returning one value in its first column. SQLITE_OK with the value, SQLITE_DONE when
/// there is no row (the value is left alone), or the error.
int queryInt(sqlite3* db, const char* sql, std::int64_t& out) {
    Statement s(db, sql);
    const int rc = s.step();
    if (rc != SQLITE_ROW) return rc;
    out = sqlite3_column_int64(s.get(), 0);
    return SQLITE_OK;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int bytes = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, std::size_t(bytes)) : std::string();
}

int queryText(sqlite3* db, const char* sql, std::string& out) {
    Statement s(db, sql);
    const int rc = s.step();
    if (rc != SQLITE_ROW) return rc;
    out = columnText(s.get(), 0);
    return SQLITE_OK;
}

/// How many problems the integrity check lists before it stops.
constexpr int kIntegrityProblemsListed = 100;

/// Runs the integrity check; `report` is "ok" when the file is sound or when every problem it
/// lists is a row breaking the table's own rules (checked and dropped row by row when reading).
/// A full list of such rows cannot hide damage past it: the check stops listing there, so the
/// file is then treated as damaged.
int integrityReport(sqlite3* db, std::string& report) {
    Statement s(db, ("PRAGMA integrity_check(" + std::to_string(kIntegrityProblemsListed) + ")").c_str());
    std::vector<std::string> problems;
    int rc = SQLITE_OK;
    while ((rc = s.step()) == SQLITE_ROW) problems.push_back(columnText(s.get(), 0));
    if (rc != SQLITE_DONE) return rc;
    auto rowRule = [](const std::string& p) {
        return p.rfind("CHECK constraint failed in prefs", 0) == 0 || p.rfind("NULL value in prefs.", 0) == 0;
    };
    const bool onlyRows = !problems.empty() && problems.front() != "ok" &&
                          int(problems.size()) < kIntegrityProblemsListed &&
                          std::all_of(problems.begin(), problems.end(), rowRule);
    report = problems.empty() ? std::string("no report") : onlyRows ? std::string("ok") : problems.front();
    return SQLITE_OK;
}

/// SQLite's integrity report spans lines; the log wants one line per event.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

/// Codes that mean the bytes of the file are not a usable database (as opposed to us not being
/// allowed to read them, or the disk failing).
bool meansDamage(int code) {
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT: return true;
    default: return code == SQLITE_IOERR_SHORT_READ;
    }
}

/// A full disk reaches us as SQLITE_FULL, or as an I/O error whose system error says so (SQLite
/// reports a failed write of its shared-memory or journal file that way).
bool meansDiskFull(sqlite3* db, int code) {
    if ((code & 0xff) == SQLITE_FULL) return true;
    if ((code & 0xff) != SQLITE_IOERR || !db) return false;
    const int err = sqlite3_system_errno(db);
    return err == ENOSPC || err == EDQUOT;
}

/// What the user can do when the store cannot be opened for a reason other than damage.
std::string adviceFor(int code) {
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "Another running program holds it: close it and start again.";
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return "Check that this user may read and write the file and its folder, or use another preference file.";
    case SQLITE_FULL: return "The disk is full: free some space and start again.";
    case SQLITE_NOMEM: return "The system is out of memory: close other programs and start again.";
    default: return "Check the disk, or move the file away to start with empty preferences.";
    }
}

/// The library is built with URI file names enabled, so a relative name starting "file:" would be
/// parsed as a URI (with query options); "./" keeps it a plain file name.
std::string sqliteFileName(const std::string& path) {
    if (path.rfind("file:", 0) == 0) return "./" + path;
    return path;
}

/// Local time as YYYYmmdd-HHMMSS, for names a user can sort and read.
std::string timestampNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return std::string(text, n);
}

bool existsWithSideFiles(const std::string& base) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(base, ec))) return true;
    for (const char* suffix : kSideFileSuffixes)
        if (fs::exists(fs::symlink_status(base + suffix, ec))) return true;
    return false;
}

/// Creates the parent folder and refuses a path that names a folder. Throws PreferenceStoreError.
void prepareLocation(const std::string& path) {
    const fs::path file(path);
    std::error_code ec;
    const fs::path parent = file.parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec)
            throw PreferenceStoreError("Cannot create the folder " + parent.string() + " for the preference file " +
                                       path + ": " + ec.message() +
                                       ". Make sure the folder can be created and written, or use another "
                                       "preference file.");
    }
    if (fs::is_directory(file, ec))
        throw PreferenceStoreError("The preference file " + path +
                                   " is a folder. Remove or rename that folder, or use another preference file.");
}

/// Renames the damaged file and its side files to `<path>.corrupt-<stamp>[-n]`; returns the new name
/// of the main file. A side file that cannot be moved is deleted, because SQLite would otherwise
/// replay a stale journal into the fresh store. Throws PreferenceStoreError when the file stays.
std::string moveAside(const std::string& path, const std::string& reason) {
    const std::string stem = path + ".corrupt-" + timestampNow();
    std::string target = stem;
    for (int n = 2; existsWithSideFiles(target); ++n) target = stem + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec)
        throw PreferenceStoreError("The preference file " + path + " " + reason + " and could not be moved aside to " +
                                   target + ": " + ec.message() +
                                   ". Move or delete it by hand to start with empty preferences.");
    for (const char* suffix : kSideFileSuffixes) {
        const std::string side = path + suffix;
        if (!fs::exists(fs::symlink_status(side, ec))) continue;
        fs::rename(side, target + suffix, ec);
        if (!ec) continue;
        fs::remove(side, ec);
        if (ec)
            throw PreferenceStoreError("The damaged preference file " + path + " was moved to " + target +
                                       " but its side file " + side + " can be neither moved nor deleted (" +
                                       ec.message() + "). Delete it by hand and start again.");
    }
    return target;
}

} // namespace

namespace {

/// Adds one stored row to `rows`; returns what is wrong with it instead when it cannot be used.
std::string readRow(sqlite3_stmt* row, std::string& key, PreferenceRows& rows) {
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return "a type tag that is not a number";
    const int valueType = sqlite3_column_type(row, 2);
    switch (sqlite3_column_int64(row, 1)) {
    case 0: {
        if (valueType != SQLITE_INTEGER) return "an int whose value is not an integer";
        const std::int64_t v = sqlite3_column_int64(row, 2);
        // Only setInt writes ints, so a value outside int's range was never ours.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return "an int out of range (" + std::to_string(v) + ")";
        rows.emplace(std::move(key), v);
        return {};
    }
    case 1:
        // SQLite keeps a bound NaN as NULL; an integer is a float that lost its decimal point.
        if (valueType == SQLITE_NULL) rows.emplace(std::move(key), std::numeric_limits<double>::quiet_NaN());
        else if (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)
            rows.emplace(std::move(key), sqlite3_column_double(row, 2));
        else return "a float whose value is not a number";
        return {};
    case 2:
        if (valueType != SQLITE_TEXT) return "a string whose value is not text";
        rows.emplace(std::move(key), columnText(row, 2));
        return {};
    default: return "a value of unknown type";
    }
}

} // namespace

std::string quotedPreferenceName(std::string_view key) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '"' || c == '\\') {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

struct PreferenceDatabase::Attempt {
    Verdict verdict = Verdict::Ready;
    std::string reason; ///< for Damaged and Failed: what is wrong, phrased to follow the file name
    int code = SQLITE_OK;
};

PreferenceDatabase::PreferenceDatabase(const std::string& path, Log& log, PreferenceRows& rows) {
    if (path.empty())
        throw PreferenceStoreError("The preference store was given an empty file path. Give a file path, or \"" +
                                   std::string(kInMemory) + "\" for a store that keeps nothing.");
    const bool inMemory = path == kInMemory;
    if (!inMemory) prepareLocation(path);

    Attempt attempt = attemptOpen(path, rows);
    if (attempt.verdict == Verdict::Ready) {
        becomeReady(path, log);
        return;
    }
    closeAll();
    rows.clear();
    if (attempt.verdict == Verdict::Failed && attempt.code == SQLITE_FULL && !inMemory && readWithoutWriting(path, rows)) {
        path_ = path;
        log_ = &log;
        log.warning("[Prefs] The disk holding " + path +
                    " is full: the game starts with the saved values and goes on without saving until there "
                    "is space again.");
        return;
    }
    if (attempt.verdict == Verdict::Failed || inMemory)
        throw PreferenceStoreError("The preference file " + path + " " + attempt.reason + ". " +
                                   adviceFor(attempt.code));

    const std::string aside = moveAside(path, attempt.reason);
    log.warning("[Prefs] The preference file " + path + " " + attempt.reason + "; moved it to " + aside +
                " and started with empty preferences.");

    attempt = attemptOpen(path, rows);
    if (attempt.verdict == Verdict::Ready) {
        becomeReady(path, log);
        return;
    }
    closeAll();
    rows.clear();
    throw PreferenceStoreError("A fresh preference file cannot be made at " + path + " (it " + attempt.reason +
                               "; the damaged one was moved to " + aside + "). " + adviceFor(attempt.code));
}

PreferenceDatabase::~PreferenceDatabase() { closeAll(); }

void PreferenceDatabase::waitForLocks(int milliseconds) {
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

bool PreferenceDatabase::readWithoutWriting(const std::string& path, PreferenceRows& rows) {
    // Exclusive locking before the first read keeps SQLite's write-ahead-log index in memory, so
    // no shared-memory file has to be made: the values of a log the last run left are read too.
    // (A read-only connection would need that file.) Nothing is written: no checkpoint on close.
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(sqliteFileName(path).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    std::int64_t applicationId = 0, version = 0;
    std::string tableSql;
    ok = ok && queryInt(db, "PRAGMA application_id", applicationId) == SQLITE_OK && applicationId == kApplicationId &&
         queryInt(db, "PRAGMA user_version", version) == SQLITE_OK && version == kSchemaVersion &&
         queryText(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", tableSql) ==
             SQLITE_OK &&
         tableSql == kCreateTable;
    if (ok) {
        Statement select(db, "SELECT key, kind, value FROM prefs");
        int rc = SQLITE_OK;
        while ((rc = select.step()) == SQLITE_ROW) {
            std::string key = columnText(select.get(), 0);
            readRow(select.get(), key, rows); // a bad row is dealt with once the file can be written
        }
        ok = rc == SQLITE_DONE;
    }
    sqlite3_close_v2(db);
    if (!ok) rows.clear();
    return ok;
}

bool PreferenceDatabase::reopenIfOffline(bool retryNow) {
    if (db_) return true;
    const auto now = std::chrono::steady_clock::now();
    if (!retryNow && lastReopen_ && now - *lastReopen_ < kReopenInterval) return false;
    lastReopen_ = now;
    PreferenceRows onDisk; // the caller's cache already holds these and newer changes
    if (attemptOpen(path_, onDisk).verdict == Verdict::Ready) {
        becomeReady(path_, *log_);
        return true;
    }
    closeAll();
    return false;
}

void PreferenceDatabase::becomeReady(const std::string& path, Log& log) {
    sqlite3_busy_timeout(db_, 0);
    dropBadRows(path, log);
}

void PreferenceDatabase::dropBadRows(const std::string& path, Log& log) {
    for (const auto& [key, problem] : badRows_) {
        const bool deleted = remove(key);
        log.warning("[Prefs] " + path + ": the value named " + quotedPreferenceName(key) + " holds " + problem +
                    "; it reads as its default and every other value is kept" +
                    (deleted ? "." : " (the row stays in the file: " + lastError_ + ")."));
    }
    badRows_.clear();
}

PreferenceDatabase::Attempt PreferenceDatabase::attemptOpen(const std::string& path, PreferenceRows& rows) {
    const bool inMemory = path == kInMemory;
    auto failed = [this](int code, const std::string& what) {
        if (meansDiskFull(db_, code))
            return Attempt{Verdict::Failed, what + " because the disk is full", SQLITE_FULL};
        const std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return Attempt{meansDamage(code) ? Verdict::Damaged : Verdict::Failed, what + " (" + detail + ")", code};
    };
    auto damaged = [](std::string what) { return Attempt{Verdict::Damaged, std::move(what), SQLITE_CORRUPT}; };

    int rc = sqlite3_open_v2(sqliteFileName(path).c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc != SQLITE_OK) return failed(rc, "cannot be opened");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);
    // Only read until the file is known to be ours, so a damaged file is moved aside as found:
    // closing would otherwise checkpoint its write-ahead log into it and delete the log.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string integrity;
    rc = integrityReport(db_, integrity);
    if (rc != SQLITE_OK) return failed(rc, meansDamage(rc) ? "is not a usable database" : "cannot be read");
    if (integrity != "ok") return damaged("failed its integrity check (" + oneLine(integrity) + ")");

    std::int64_t applicationId = 0, version = 0, objects = 0;
    std::string tableSql;
    if ((rc = queryInt(db_, "PRAGMA application_id", applicationId)) != SQLITE_OK ||
        (rc = queryInt(db_, "PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = queryInt(db_, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK)
        return failed(rc, "cannot be read");
    rc = queryText(db_, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", tableSql);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) return failed(rc, "cannot be read");

    const bool blank = objects == 0 && applicationId == 0 && version == 0;
    if (!blank) {
        if (applicationId != kApplicationId) return damaged("is not a preference file (another program's database)");
        if (version != kSchemaVersion)
            return damaged("has schema version " + std::to_string(version) + " where " +
                           std::to_string(kSchemaVersion) + " is expected");
        if (tableSql != kCreateTable) return damaged("has an unexpected table layout");
    }

    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // A committed write is in the write-ahead log before the call returns, so it survives the
    // process dying. NORMAL skips the fsync on every commit (WAL is synced at checkpoints instead):
    // a power cut or OS crash may roll back the last few writes but never corrupts the file, and
    // the game's frequent small writes (every coin picked up) never stall a frame on flash storage.
    // FULL would make each write survive power loss too, at one fsync per write.
    std::string mode;
    rc = queryText(db_, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return failed(rc, "cannot switch to write-ahead logging");
    if (!inMemory && mode != "wal")
        return Attempt{Verdict::Failed, "cannot switch to write-ahead logging (journal mode stays " + mode + ")",
                       SQLITE_CANTOPEN};
    rc = sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc, "cannot be configured");

    if (blank) {
        // Inside one write transaction, re-checked there, so two processes creating the same new
        // file at once cannot both try to make the table.
        rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failed(rc, "cannot be written");
        std::int64_t objectsNow = 0;
        rc = queryInt(db_, "SELECT count(*) FROM sqlite_schema", objectsNow);
        if (rc == SQLITE_OK && objectsNow == 0) {
            // Constants only: pragmas take no bound parameters.
            const std::string create = std::string(kCreateTable) + "; PRAGMA application_id = " +
                                       std::to_string(kApplicationId) + "; PRAGMA user_version = " +
                                       std::to_string(kSchemaVersion) + ";";
            rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failed(rc, "cannot be written");
        if (objectsNow != 0) { // the other process won: check its table like any existing file
            closeAll();
            return attemptOpen(path, rows);
        }
    }

    // A row whose kind and value disagree (the table's CHECK can be switched off by another
    // program) costs only that row: it is left out here and deleted once the file is writable.
    badRows_.clear();
    Statement select(db_, "SELECT key, kind, value FROM prefs");
    while ((rc = select.step()) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        std::string key = columnText(row, 0);
        std::string problem = readRow(row, key, rows);
        if (!problem.empty()) badRows_.emplace_back(std::move(key), std::move(problem));
    }
    if (rc != SQLITE_DONE) return failed(rc, "cannot be read");

    const unsigned keep = SQLITE_PREPARE_PERSISTENT;
    const char* upsert = "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
    if ((rc = sqlite3_prepare_v3(db_, upsert, -1, keep, &upsert_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, keep, &delete_, nullptr)) !=
            SQLITE_OK ||
        (rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs", -1, keep, &deleteAll_, nullptr)) != SQLITE_OK)
        return failed(rc, "cannot be prepared for writing");
    return Attempt{};
}

namespace {

/// Binds text by length (names and values may hold NULs). An empty view may have no data pointer,
/// which SQLite would bind as NULL, so it is bound as "".
int bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text64(stmt, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

} // namespace

bool PreferenceDatabase::put(std::string_view key, const PreferenceValue& value) {
    int rc = bindText(upsert_, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, int(value.index()));
    if (rc == SQLITE_OK)
        rc = std::visit(
            [this](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int64_t>) return sqlite3_bind_int64(upsert_, 3, v);
                else if constexpr (std::is_same_v<T, double>) return sqlite3_bind_double(upsert_, 3, v);
                else return bindText(upsert_, 3, v);
            },
            value);
    if (rc != SQLITE_OK) {
        noteFailure(rc);
        sqlite3_clear_bindings(upsert_);
        return false;
    }
    return run(upsert_);
}

bool PreferenceDatabase::remove(std::string_view key) {
    const int rc = bindText(delete_, 1, key);
    if (rc != SQLITE_OK) {
        noteFailure(rc);
        sqlite3_clear_bindings(delete_);
        return false;
    }
    return run(delete_);
}

bool PreferenceDatabase::apply(const PreferenceChanges& changes, bool retryOpenNow) {
    busy_ = diskFull_ = false;
    if (!reopenIfOffline(retryOpenNow)) {
        diskFull_ = true;
        lastError_ = "the disk is full";
        return false;
    }
    auto applyOne = [this](const auto& change) {
        return change.second ? put(change.first, *change.second) : remove(change.first);
    };
    if (!changes.clearAll && changes.values.size() == 1) return applyOne(*changes.values.begin());
    if (!exec("BEGIN IMMEDIATE")) return false;
    bool ok = !changes.clearAll || run(deleteAll_);
    for (auto it = changes.values.begin(); ok && it != changes.values.end(); ++it) ok = applyOne(*it);
    if (ok && exec("COMMIT")) return true;
    const std::string error = lastError_;
    const bool wasBusy = busy_, wasFull = diskFull_;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    lastError_ = error;
    busy_ = wasBusy;
    diskFull_ = wasFull;
    return false;
}

bool PreferenceDatabase::exec(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) noteFailure(rc);
    return rc == SQLITE_OK;
}

bool PreferenceDatabase::run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) noteFailure(rc);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement); // the bound views belong to the caller
    return rc == SQLITE_DONE;
}

void PreferenceDatabase::noteFailure(int code) {
    diskFull_ = meansDiskFull(db_, code);
    busy_ = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
    lastError_ = diskFull_ ? std::string("the disk is full") : std::string(sqlite3_errmsg(db_));
}

void PreferenceDatabase::closeAll() {
    for (sqlite3_stmt** s : {&upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

} // namespace engine
