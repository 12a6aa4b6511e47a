#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Log;

/// A stored preference: an int (kept 64-bit on disk), a float (kept as a double) or a string.
/// The variant index is the type tag written beside the value.
using PreferenceValue = std::variant<std::int64_t, double, std::string>;
using PreferenceRows = std::map<std::string, PreferenceValue, std::less<>>;

/// The SQLite side of the preference store (internal to engine_prefs): one connection on one file
/// with our schema, WAL journal, prepared statements for the three writes. Opening recovers from a
/// damaged file by moving it aside; everything else that stops the open throws
/// PreferenceStoreError. Each write runs in autocommit mode, so it is committed when it returns.
class PreferenceDatabase {
public:
    /// Opens `path` (":memory:" for a store without a file), recovering as PreferenceStore
    /// documents, and fills `rows` with every stored value.
    PreferenceDatabase(const std::string& path, Log& log, PreferenceRows& rows);
    ~PreferenceDatabase();
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    /// Insert or replace. False when SQLite refused; `lastError()` says why.
    bool put(std::string_view key, const PreferenceValue& value);
    bool remove(std::string_view key);
    bool removeAll();
    const std::string& lastError() const { return lastError_; }

private:
    struct Attempt;
    Attempt attemptOpen(const std::string& path, PreferenceRows& rows);
    bool run(sqlite3_stmt* statement);
    void closeAll();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::string lastError_;
};

} // namespace engine
