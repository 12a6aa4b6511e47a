#include "engine/prefs/PreferenceStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceDatabase.h"

namespace engine {

namespace {

/// HOME, else the user database's entry for this user, else empty.
std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

} // namespace

struct PreferenceStore::Impl {
    Impl(std::string p, Log& l) : path(std::move(p)), log(l), database(path, log, rows), unsaved(database.offline()) {}

    template <class T>
    const T* find(std::string_view key) const {
        const auto it = rows.find(key);
        return it == rows.end() ? nullptr : std::get_if<T>(&it->second);
    }

    /// The cache shows a change at once; the disk gets it with every change still waiting.
    bool change(std::string_view key, std::optional<PreferenceValue> value) {
        if (value) {
            if (auto it = rows.find(key); it != rows.end()) it->second = *value;
            else rows.emplace(std::string(key), *value);
        } else if (auto it = rows.find(key); it != rows.end()) {
            rows.erase(it);
        }
        if (auto it = pending.values.find(key); it != pending.values.end()) it->second = std::move(value);
        else pending.values.emplace(std::string(key), std::move(value));
        return flush();
    }

    bool clear() {
        rows.clear();
        pending.values.clear();
        pending.clearAll = true;
        return flush();
    }

    /// Commits what is waiting. The first failure of a run of them logs one line (a held lock or a
    /// full disk would otherwise log at every coin); the first success after them logs another.
    bool flush(bool retryOpenNow = false) {
        if (pending.empty()) return true;
        if (database.apply(pending, retryOpenNow)) {
            if (unsaved)
                log.info("[Prefs] Saving to " + path + " again; the " + std::to_string(pending.values.size()) +
                         " values that were waiting are on disk.");
            unsaved = false;
            pending = {};
            return true;
        }
        if (!unsaved)
            log.warning("[Prefs] Cannot save to " + path + " now (" + whyNotSaved() +
                        "). The game goes on with the new values kept in memory and saves them with the next "
                        "write that succeeds.");
        unsaved = true;
        return false;
    }

    /// The last chance for changes still waiting. The store is closing, so waiting a moment for
    /// another program's lock stalls no frame; what still cannot be written is said to be lost
    /// rather than dropped without a word (the run would otherwise end as if all were saved).
    void close() {
        if (pending.empty()) return;
        database.waitForLocks(kCloseLockWaitMs);
        if (flush(true)) return;
        const std::size_t count = pending.values.size() + (pending.clearAll ? 1 : 0);
        log.error("[Prefs] " + std::to_string(count) + (count == 1 ? " change" : " changes") +
                  " could not be saved to " + path + " (" + whyNotSaved() +
                  ") and are lost; the next start reads the file as it was last saved.");
    }

    std::string whyNotSaved() const {
        return database.busy()       ? "the save is busy: another program holds its lock"
               : database.diskFull() ? "the disk is full"
                                     : database.lastError();
    }

    /// How long the closing store waits for another program to release the file's lock.
    static constexpr int kCloseLockWaitMs = 2000;

    std::string path;
    Log& log;
    PreferenceRows rows; // filled by `database` at open, so declared before it
    PreferenceDatabase database;
    PreferenceChanges pending; ///< shown by `rows` already, not yet committed
    bool unsaved = false;      ///< a flush has failed and none has succeeded since
};

PreferenceStore::PreferenceStore(std::string path, Log& log) : impl_(std::make_unique<Impl>(std::move(path), log)) {
    impl_->log.info("[Prefs] Opened " + impl_->path + " (" + std::to_string(impl_->rows.size()) + " values)");
}

PreferenceStore::~PreferenceStore() { impl_->close(); }

std::string PreferenceStore::defaultPath() {
    std::filesystem::path base;
    // Relative XDG paths are invalid and must be ignored, as the base-directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') base = xdg;
    else base = std::filesystem::path(homeFolder()) / ".local" / "share";
    return (base / "kelvora" / "prefs.sqlite").string();
}

const std::string& PreferenceStore::path() const { return impl_->path; }

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
    const std::int64_t* v = impl_->find<std::int64_t>(key);
    // Only this store's setInt writes ints, so a wider value is someone else's and not an int here.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return defaultValue;
    return int(*v);
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) const {
    const double* v = impl_->find<double>(key);
    return v ? float(*v) : defaultValue;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = impl_->find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

bool PreferenceStore::setInt(std::string_view key, int value) { return impl_->change(key, std::int64_t(value)); }

bool PreferenceStore::setFloat(std::string_view key, float value) { return impl_->change(key, double(value)); }

bool PreferenceStore::setString(std::string_view key, std::string_view value) {
    return impl_->change(key, std::string(value));
}

bool PreferenceStore::hasKey(std::string_view key) const { return impl_->rows.find(key) != impl_->rows.end(); }

PreferenceStore::Type PreferenceStore::typeOf(std::string_view key) const {
    const auto it = impl_->rows.find(key);
    if (it == impl_->rows.end()) return Type::Missing;
    static_assert(std::variant_size_v<PreferenceValue> == 3);
    return it->second.index() == 0 ? Type::Int : it->second.index() == 1 ? Type::Float : Type::String;
}

bool PreferenceStore::deleteKey(std::string_view key) { return impl_->change(key, std::nullopt); }

bool PreferenceStore::deleteAll() { return impl_->clear(); }

bool PreferenceStore::flush() { return impl_->flush(true); }

bool PreferenceStore::hasUnsavedChanges() const { return !impl_->pending.empty(); }

std::size_t PreferenceStore::size() const { return impl_->rows.size(); }

} // namespace engine
