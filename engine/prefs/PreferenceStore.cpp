#include "engine/prefs/PreferenceStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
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

/// Keys are quoted in log lines so empty names and names with spaces read unambiguously; control
/// bytes are escaped so a name can never split or forge a log line.
std::string quoted(std::string_view key) {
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

} // namespace

struct PreferenceStore::Impl {
    Impl(std::string p, Log& l) : path(std::move(p)), log(l), database(path, log, rows) {}

    template <class T>
    const T* find(std::string_view key) const {
        const auto it = rows.find(key);
        return it == rows.end() ? nullptr : std::get_if<T>(&it->second);
    }

    /// Disk first; the cache changes only once the write is committed.
    bool write(std::string_view key, PreferenceValue value) {
        if (!database.put(key, value)) {
            log.error("[Prefs] Could not save " + quoted(key) + " in " + path + ": " + database.lastError() +
                      "; it keeps its previous value.");
            return false;
        }
        if (auto it = rows.find(key); it != rows.end()) it->second = std::move(value);
        else rows.emplace(std::string(key), std::move(value));
        return true;
    }

    std::string path;
    Log& log;
    PreferenceRows rows; // filled by `database` at open, so declared before it
    PreferenceDatabase database;
};

PreferenceStore::PreferenceStore(std::string path, Log& log) : impl_(std::make_unique<Impl>(std::move(path), log)) {
    impl_->log.info("[Prefs] Opened " + impl_->path + " (" + std::to_string(impl_->rows.size()) + " values)");
}

PreferenceStore::~PreferenceStore() = default;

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

bool PreferenceStore::setInt(std::string_view key, int value) { return impl_->write(key, std::int64_t(value)); }

bool PreferenceStore::setFloat(std::string_view key, float value) { return impl_->write(key, double(value)); }

bool PreferenceStore::setString(std::string_view key, std::string_view value) {
    return impl_->write(key, std::string(value));
}

bool PreferenceStore::hasKey(std::string_view key) const { return impl_->rows.find(key) != impl_->rows.end(); }

bool PreferenceStore::deleteKey(std::string_view key) {
    if (!impl_->database.remove(key)) {
        impl_->log.error("[Prefs] Could not delete " + quoted(key) + " from " + impl_->path + ": " +
                         impl_->database.lastError() + "; it keeps its value.");
        return false;
    }
    if (auto it = impl_->rows.find(key); it != impl_->rows.end()) impl_->rows.erase(it);
    return true;
}

bool PreferenceStore::deleteAll() {
    if (!impl_->database.removeAll()) {
        impl_->log.error("[Prefs] Could not delete the preferences in " + impl_->path + ": " +
                         impl_->database.lastError() + "; they keep their values.");
        return false;
    }
    impl_->rows.clear();
    return true;
}

std::size_t PreferenceStore::size() const { return impl_->rows.size(); }

} // namespace engine
