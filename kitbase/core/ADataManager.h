#pragma once
#include <string>
#include <string_view>

namespace engine {
class PreferenceStore;
}

namespace Kelvora::Kitbase {

/// Class-wide access to the device preference store under the framework's naming rule: the stored
/// name of a logical key is `_prefix` + key + the decimal version (so "LEVEL" is stored as "LEVEL1").
/// The store is bound by the framework root at start-up; while none is bound, reads give their
/// defaults and writes are refused with a warning, so nothing crashes and nothing is half-written.
/// A read of a name that holds another type (LEVEL1 saved as text) gives the default and resets
/// that name, with a warning.
class ADataManager {
public:
    static void BindStore(engine::PreferenceStore* store) { _store = store; }
    static engine::PreferenceStore* BoundStore() { return _store; }

    static std::string GetKey(std::string_view key);

    static int GetInt(std::string_view key, int defaultValue);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static void SetString(std::string_view key, std::string_view value);
    /// Bools are the integers 1 and 0; only exactly 1 reads as true.
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    /// Erases every stored value, but only when `forceDeletion` is true.
    static void DeleteAll(bool forceDeletion);
    /// Writes now what the store could not write before (a lock another program held, a full
    /// disk); everything else is on disk already.
    static void ForceSave();

    static constexpr int _version = 1;
    static inline std::string _prefix;

private:
    static bool storeMissing(std::string_view operation, std::string_view key);
    /// True (after a warning and a reset of that name) when `name` holds a value of another type
    /// than `wanted` (a PreferenceStore::Type): one mistyped value never costs any other.
    static bool holdsOtherType(const std::string& name, int wanted);
    static inline engine::PreferenceStore* _store = nullptr;
};

} // namespace Kelvora::Kitbase
