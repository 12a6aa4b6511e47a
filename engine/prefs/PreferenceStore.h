#pragma once
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class Log;

/// The preference file cannot be used and no fresh one can be made in its place. The message names
/// the file, what went wrong and what the user can do about it.
class PreferenceStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Typed values (int, float, string) under string names, kept in one SQLite file. This is where
/// the game keeps its progress, so it favours never losing an acknowledged write:
///
/// - Every `set…` / `delete…` that returns true is committed before the call returns; a process
///   that dies right after (crash, kill -9, the phone OS reclaiming the app) loses nothing it was
///   told was written. PreferenceDatabase.cpp says what a power cut may cost.
/// - A change that cannot be committed now (another program holds the file's lock, the disk is
///   full, an I/O error) returns false and is kept in memory: reads show it, and it is committed
///   with the next change that can be, or by `flush()`. Nothing waits for a lock, so a held lock
///   never stalls the caller. One warning line says that saving stopped, one info line that it
///   goes on again. When the store closes it waits up to 2 s for a held lock to commit what is
///   still waiting; changes that still cannot be written are lost, and an error line says how many.
/// - Reads come from a cache loaded at open and updated with every change. One store object owns
///   its file: a second process writing the same file behind its back is not seen until the next
///   open.
/// - Each name holds one value of one type. Reading a name with another getter than the one its
///   value was written with gives the default, exactly as for a missing name (`hasKey` is still
///   true). Writing a name with another setter replaces the value and its type.
/// - Names and string values are arbitrary byte strings (UTF-8 in practice, embedded NULs kept);
///   they only ever reach SQLite as bound parameters.
/// - A stored row that cannot be used (its type tag and value disagree, an int out of range) is
///   dropped at open with a warning naming it; every other value is kept.
///
/// Single-threaded: use a store from one thread at a time.
class PreferenceStore {
public:
    /// Opens (or creates) the store at `path`; ":memory:" keeps everything in memory and nothing on
    /// disk (tests). Missing parent folders are created. A file that is not a database, fails its
    /// integrity check or holds another schema is moved aside as `<path>.corrupt-<YYYYmmdd-HHMMSS>`
    /// (with its -wal, -shm and -journal side files), one warning line on `log` says so, and an
    /// empty store starts in its place. Throws PreferenceStoreError when no usable store can be
    /// opened at `path`: the folder cannot be made or written, the path is a folder, the file is in
    /// use by another process or cannot be read for a reason other than damage (permissions, I/O).
    /// `log` must outlive the store.
    PreferenceStore(std::string path, Log& log);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// `$XDG_DATA_HOME/kelvora/prefs.sqlite`, or `$HOME/.local/share/kelvora/prefs.sqlite` when
    /// XDG_DATA_HOME is unset, empty or not an absolute path. Without HOME, the user database's home
    /// folder; without either, a path relative to the working folder.
    static std::string defaultPath();

    /// The path given at construction.
    const std::string& path() const;

    /// The int stored under `key`, or `defaultValue` when the name is missing or holds another type.
    int getInt(std::string_view key, int defaultValue = 0) const;
    /// The float stored under `key`, or `defaultValue` when the name is missing or holds another
    /// type. NaN and infinities round-trip.
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// The string stored under `key`, or `defaultValue` when the name is missing or holds another type.
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;

    /// Each returns true once the value is committed; false (and an error line) when it could not be.
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);

    /// True when `key` holds a value of any type.
    bool hasKey(std::string_view key) const;
    enum class Type { Missing, Int, Float, String };
    /// The type of the value `key` holds.
    Type typeOf(std::string_view key) const;
    /// Removes `key` (a missing name is not an error). False when the removal could not be
    /// committed yet.
    bool deleteKey(std::string_view key);
    /// Removes every value. False only when the removal could not be committed.
    bool deleteAll();

    /// Commits the changes still waiting (see above); true when none is left. Called at pause and
    /// quit, so a lock held by another program for a while costs nothing once it is released.
    bool flush();
    /// Whether some change has not reached the disk yet.
    bool hasUnsavedChanges() const;

    /// Number of names holding a value.
    std::size_t size() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
