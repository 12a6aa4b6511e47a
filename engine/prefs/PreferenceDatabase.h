#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Log;

/// A stored preference: an int (kept 64-bit on disk), a float (kept as a double) or a string.
/// The variant index is the type tag written beside the value.
using PreferenceValue = std::variant<std::int64_t, double, std::string>;
using PreferenceRows = std::map<std::string, PreferenceValue, std::less<>>;

/// Changes not yet committed: each name maps to its new value, or to nothing for a deletion.
/// `clearAll` (a deletion of every value) comes before the per-name changes.
struct PreferenceChanges {
    bool clearAll = false;
    std::map<std::string, std::optional<PreferenceValue>, std::less<>> values;
    bool empty() const { return !clearAll && values.empty(); }
};

/// `name` in double quotes for a log line, with control bytes, quotes and backslashes escaped, so
/// an empty name reads unambiguously and no name can split or forge a log line.
std::string quotedPreferenceName(std::string_view name);

/// The SQLite side of the preference store (internal to engine_prefs): one connection on one file
/// with our schema, WAL journal, prepared statements for the three writes. Opening recovers from a
/// damaged file by moving it aside and from single bad rows by dropping them; everything else that
/// stops the open throws PreferenceStoreError. Writes never wait for a lock another process holds:
/// they fail at once with `busy()` true, so a caller can keep them and retry without stalling.
class PreferenceDatabase {
public:
    /// Opens `path` (":memory:" for a store without a file), recovering as PreferenceStore
    /// documents, and fills `rows` with every stored value.
    PreferenceDatabase(const std::string& path, Log& log, PreferenceRows& rows);
    ~PreferenceDatabase();
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    /// Commits every change in one transaction (a single change in autocommit mode). False when
    /// SQLite refused and nothing was changed; `lastError()` says why. An offline database tries
    /// to open its file first: at most every few seconds, or now with `retryOpenNow`.
    bool apply(const PreferenceChanges& changes, bool retryOpenNow = false);
    const std::string& lastError() const { return lastError_; }
    /// Whether the file could not be opened for writing (a full disk at open); writes reopen it.
    bool offline() const { return db_ == nullptr; }
    /// Whether the last failure was another process holding the lock (retrying later may work).
    bool busy() const { return busy_; }
    /// Whether the last failure was a full disk or quota.
    bool diskFull() const { return diskFull_; }
    /// From now on a write waits up to `milliseconds` for another process's lock before failing as
    /// busy (0, the default once open, never waits). For a last write when nothing else is waiting.
    void waitForLocks(int milliseconds);

private:
    struct Attempt;
    Attempt attemptOpen(const std::string& path, PreferenceRows& rows);
    bool put(std::string_view key, const PreferenceValue& value);
    bool remove(std::string_view key);
    bool run(sqlite3_stmt* statement);
    bool exec(const char* sql);
    void noteFailure(int code);
    void becomeReady(const std::string& path, Log& log);
    bool readWithoutWriting(const std::string& path, PreferenceRows& rows);
    bool reopenIfOffline(bool retryNow);
    void dropBadRows(const std::string& path, Log& log);
    void closeAll();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::string lastError_;
    // Set when the open found the disk full and the values were read without a writable
    // connection: `db_` stays null until a later open works.
    std::string path_;
    Log* log_ = nullptr;
    std::optional<std::chrono::steady_clock::time_point> lastReopen_;
    bool busy_ = false;
    bool diskFull_ = false;
    /// Rows found unusable at open (key, what is wrong), deleted once the file is known to be ours.
    std::vector<std::pair<std::string, std::string>> badRows_;
};

} // namespace engine
