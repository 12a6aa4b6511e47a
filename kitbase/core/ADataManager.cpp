#include "kitbase/core/ADataManager.h"

#include <cstdio>

#include "engine/prefs/PreferenceStore.h"

namespace Kelvora::Kitbase {

std::string ADataManager::GetKey(std::string_view key) {
    return _prefix + std::string(key) + std::to_string(_version);
}

bool ADataManager::storeMissing(std::string_view operation, std::string_view key) {
    if (_store) return false;
    std::fprintf(stderr, "W [DataManager] %.*s '%.*s' ignored: no preference store is bound\n", int(operation.size()),
                 operation.data(), int(key.size()), key.data());
    return true;
}

int ADataManager::GetInt(std::string_view key, int defaultValue) {
    return _store ? _store->getInt(GetKey(key), defaultValue) : defaultValue;
}

void ADataManager::SetInt(std::string_view key, int value) {
    if (!storeMissing("SetInt", key)) _store->setInt(GetKey(key), value);
}

float ADataManager::GetFloat(std::string_view key, float defaultValue) {
    return _store ? _store->getFloat(GetKey(key), defaultValue) : defaultValue;
}

void ADataManager::SetFloat(std::string_view key, float value) {
    if (!storeMissing("SetFloat", key)) _store->setFloat(GetKey(key), value);
}

std::string ADataManager::GetString(std::string_view key, std::string_view defaultValue) {
    return _store ? _store->getString(GetKey(key), defaultValue) : std::string(defaultValue);
}

void ADataManager::SetString(std::string_view key, std::string_view value) {
    if (!storeMissing("SetString", key)) _store->setString(GetKey(key), value);
}

bool ADataManager::GetBool(std::string_view key, bool defaultValue) { return GetInt(key, defaultValue ? 1 : 0) == 1; }

void ADataManager::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

bool ADataManager::HasKey(std::string_view key) { return _store && _store->hasKey(GetKey(key)); }

void ADataManager::DeleteKey(std::string_view key) {
    if (!storeMissing("DeleteKey", key)) _store->deleteKey(GetKey(key));
}

void ADataManager::DeleteAll(bool forceDeletion) {
    if (forceDeletion && !storeMissing("DeleteAll", "*")) _store->deleteAll();
}

} // namespace Kelvora::Kitbase
