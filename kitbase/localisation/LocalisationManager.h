#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "kitbase/core/BaseManager.h"
#include "kitbase/localisation/StringTable.h"

namespace engine::ui {
struct Sprite;
}

namespace Kelvora::Kitbase {

/// The framework's localisation service: the current language out of the string table's, the
/// player's choice kept under "LANGUAGE" (the first language until one is chosen), and the texts.
/// Registers itself as the framework root's `localisationManager` when created, and gives the
/// advert SDK its labels. Switching raises `onLanguageChanged`, which every LocalizedText hears,
/// so the whole UI changes at once.
///
/// A key the table lacks reads as the key itself (logged once per key), so a gap shows on screen
/// instead of an empty label. Main thread only.
class LocalisationManager : public BaseManager {
    ENGINE_COMPONENT(LocalisationManager)
public:
    static constexpr const char* LANGUAGE = "LANGUAGE";

    std::shared_ptr<StringTable> stringTable; ///< authored

    int LanguageCount() const;
    /// Code of the current language ("en"); empty without a table.
    std::string CurrentLanguage() const;
    /// The current language's flag (may be null).
    std::shared_ptr<engine::ui::Sprite> CurrentFlag() const;
    /// Switches to the next language of the table (after the last: the first) and keeps the choice.
    void NextLanguages();
    /// Switches to the language with this code; false (nothing changes) when the table lacks it.
    bool SetLanguage(std::string_view code);

    /// The text of `key` in the current language, with "{0}" … replaced by `args`.
    std::string Get(std::string_view key, const std::vector<std::string>& args = {});
    bool Has(std::string_view key) const;

    /// The text of `key` through the framework root's service; the key itself when there is none.
    static std::string Text(std::string_view key, const std::vector<std::string>& args = {});

    engine::Event<> onLanguageChanged;

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    void Apply(int index);

    int _current = 0;
    std::set<std::string, std::less<>> _reportedMissing;
};

} // namespace Kelvora::Kitbase
