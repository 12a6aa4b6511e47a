/*
 * Reads and writes preferences through one class-wide store pointer, building each stored name
 * with GetKey. Typed reads check for a store, then let holdsOtherType clear a mistyped value
 * before asking the store. Writes go through storeMissing, so they warn when unbound, whereas
 * reads quietly return the default.
 */
#include "kitbase/core/ADataManager.h"

#include <cstdio>

#include "engine/prefs/PreferenceStore.h"

namespace Kelvora::Kitbase {

// Changing _prefix or _version changes every stored name, so values saved under the old names are
// no longer found.
std::string ADataManager::GetKey(std::string_view key) {
    return _prefix + std::string(key) + std::to_string(_version);
}

bool ADataManager::storeMissing(std::string_view operation, std::string_view key) {
    if (_store) return false;
    // The views need not end in a terminator, hence the explicit lengths.
    std::fprintf(stderr, "W [DataManager] %.*s '%.*s' ignored: no preference store is bound\n", int(operation.size()),
                 operation.data(), int(key.size()), key.data());
    return true;
}

// Callers must have checked _store already, as it is used here without a test. A true result tells
// them to return their default instead of reading.
bool ADataManager::holdsOtherType(const std::string& name, int wanted) {
    using Type = engine::PreferenceStore::Type;
    const Type type = _store->typeOf(name);
    if (type == Type::Missing || type == Type(wanted)) return false;
    // Indexed by the numeric value of Type, so the order of these texts must follow that enum.
    static const char* const names[] = {"nothing", "an int", "a float", "a string"};
    // Reset that one name, so the save reads its default from now on; every other value stays.
    std::fprintf(stderr, "W [DataManager] '%s' holds %s where %s is kept; it is reset to its default\n", name.c_str(),
                 names[int(type)], names[wanted]);
    _store->deleteKey(name);
    return true;
}

int ADataManager::GetInt(std::string_view key, int defaultValue) {
    if (!_store) return defaultValue;
    const std::string name = GetKey(key);
    if (holdsOtherType(name, int(engine::PreferenceStore::Type::Int))) return defaultValue;
    return _store->getInt(name, defaultValue);
}

void ADataManager::SetInt(std::string_view key, int value) {
    if (!storeMissing("SetInt", key)) _store->setInt(GetKey(key), value);
}

float ADataManager::GetFloat(std::string_view key, float defaultValue) {
    if (!_store) return defaultValue;
    const std::string name = GetKey(key);
    if (holdsOtherType(name, int(engine::PreferenceStore::Type::Float))) return defaultValue;
    return _store->getFloat(name, defaultValue);
}

void ADataManager::SetFloat(std::string_view key, float value) {
    if (!storeMissing("SetFloat", key)) _store->setFloat(GetKey(key), value);
}

std::string ADataManager::GetString(std::string_view key, std::string_view defaultValue) {
    if (!_store) return std::string(defaultValue);
    const std::string name = GetKey(key);
    if (holdsOtherType(name, int(engine::PreferenceStore::Type::String))) return std::string(defaultValue);
    return _store->getString(name, defaultValue);
}

void ADataManager::SetString(std::string_view key, std::string_view value) {
    if (!storeMissing("SetString", key)) _store->setString(GetKey(key), value);
}

// The default counts only when nothing usable is stored: a stored 2 reads as false even with a
// default of true. Going through GetInt also brings the type check along.
bool ADataManager::GetBool(std::string_view key, bool defaultValue) { return GetInt(key, defaultValue ? 1 : 0) == 1; }

void ADataManager::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

bool ADataManager::HasKey(std::string_view key) { return _store && _store->hasKey(GetKey(key)); }

void ADataManager::DeleteKey(std::string_view key) {
    if (!storeMissing("DeleteKey", key)) _store->deleteKey(GetKey(key));
}

void ADataManager::ForceSave() {
    if (_store) _store->flush();
}

// The flag is tested first, so a call with false neither erases nor warns.
void ADataManager::DeleteAll(bool forceDeletion) {
    if (forceDeletion && !storeMissing("DeleteAll", "*")) _store->deleteAll();
}

} // namespace Kelvora::Kitbase
