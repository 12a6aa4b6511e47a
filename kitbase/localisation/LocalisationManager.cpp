/*
 * Looks up texts in the string table for the current language and remembers the player's choice in
 * the preferences. Creation restores that choice, so the root must have bound the store by then.
 * Language changes pass through Apply, which saves and announces them, while Text gives callers
 * access without holding the manager.
 */
#include "kitbase/localisation/LocalisationManager.h"

#include "engine/ads/MediationSdk.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "kitbase/core/ADataManager.h"
#include "kitbase/core/KVManager.h"

namespace Kelvora::Kitbase {

ENGINE_DEFINE_COMPONENT(LocalisationManager, BaseManager, "LocalisationManager") {
    fields.field("stringTable", &LocalisationManager::stringTable);
}

void LocalisationManager::onCreate() {
    if (KVManager* root = KVMANAGER.get()) root->localisationManager = this;
    if (!stringTable || stringTable->languages.empty()) {
        world().log().warning("[Localisation] no string table: every text shows its key");
    } else {
        const int stored = stringTable->IndexOf(ADataManager::GetString(LANGUAGE, ""));
        // A stored code that the table does not list falls back to the first language; the stored
        // value is left alone.
        _current = stored >= 0 ? stored : 0;
    }
    // The SDK's own labels (countdowns) read from the table when it has them.
    if (auto* sdk = world().services().find<engine::ads::MediationSdk>())
        sdk->setTextSource([self = engine::Handle<LocalisationManager>(this)](std::string_view key, std::string_view english) {
            LocalisationManager* l = self.get();
            // Asking Has first matters, because Get would return the key itself and log a warning
            // for a label the table lacks.
            return l && l->Has(key) ? l->Get(key) : std::string(english);
        });
}

void LocalisationManager::onDestroy() {
    // Clears the slot only while it still points here, so another manager registered since then is
    // kept.
    if (KVManager* root = KVMANAGER.get(); root && root->localisationManager.get() == this) root->localisationManager.reset();
}

int LocalisationManager::LanguageCount() const { return stringTable ? int(stringTable->languages.size()) : 0; }

std::string LocalisationManager::CurrentLanguage() const {
    // The count check covers both a missing table and an empty one before indexing.
    return LanguageCount() > 0 ? stringTable->languages[std::size_t(_current)].code : std::string();
}

std::shared_ptr<engine::ui::Sprite> LocalisationManager::CurrentFlag() const {
    return LanguageCount() > 0 ? stringTable->languages[std::size_t(_current)].flag : nullptr;
}

void LocalisationManager::NextLanguages() {
    // Wraps around: with three languages, index 2 leads to (2 + 1) % 3 = 0. The check also
    // prevents a division by zero.
    if (LanguageCount() > 0) Apply((_current + 1) % LanguageCount());
}

bool LocalisationManager::SetLanguage(std::string_view code) {
    const int index = stringTable ? stringTable->IndexOf(code) : -1;
    if (index < 0) return false;
    Apply(index);
    return true;
}

// The index must be valid for the table. _current changes first because CurrentLanguage reads it
// for saving, and listeners run last so they already see the new language. Choosing the current
// language again still saves and notifies.
void LocalisationManager::Apply(int index) {
    _current = index;
    ADataManager::SetString(LANGUAGE, CurrentLanguage());
    onLanguageChanged.invoke();
}

bool LocalisationManager::Has(std::string_view key) const {
    return stringTable && stringTable->strings.find(key) != stringTable->strings.end();
}

std::string LocalisationManager::Get(std::string_view key, const std::vector<std::string>& args) {
    const std::string* text = stringTable ? stringTable->Find(key, CurrentLanguage()) : nullptr;
    if (!text) {
        // The insertion succeeds only the first time, so each missing key is warned about once per
        // manager.
        if (_reportedMissing.insert(std::string(key)).second)
            world().log().warning("[Localisation] no text for '" + std::string(key) + "'; the key is shown instead");
        return FormatText(std::string(key), args);
    }
    return FormatText(*text, args);
}

// Without a root or a registered manager, the key itself is formatted with the arguments and no
// warning is logged.
std::string LocalisationManager::Text(std::string_view key, const std::vector<std::string>& args) {
    const KVManager* root = KVMANAGER.get();
    LocalisationManager* l = root ? root->localisationManager.get() : nullptr;
    return l ? l->Get(key, args) : FormatText(std::string(key), args);
}

} // namespace Kelvora::Kitbase
