#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine {
class ContentLibrary;
}
namespace engine::ui {
struct Sprite;
}

namespace Kelvora::Kitbase {

/// Every text the player reads, in every language the game offers: a JSON asset (kind
/// "StringTable", e.g. assets/Kitbase/Strings.json):
///
///     {"languages": [{"code": "en", "name": "English", "flag": "UI/Flags/en"}, ...],
///      "strings": {"PLAY": {"en": "PLAY", "fr": "JOUER"}, ...}}
///
/// The first language is the one texts fall back to. Texts may hold "{0}", "{1}" … where the caller's
/// values go. The loader refuses a table without languages, a language twice, an unknown language in
/// an entry and an entry without the first language's text; an entry may lack other languages (it
/// then reads in the first one).
struct StringTable {
    struct Language {
        std::string code;
        std::string name;
        std::shared_ptr<engine::ui::Sprite> flag; ///< may be null
    };
    std::vector<Language> languages;
    /// key → language code → text
    std::map<std::string, std::map<std::string, std::string>, std::less<>> strings;

    /// Index of the language with this code, or -1.
    int IndexOf(std::string_view code) const;
    /// The text of `key` in `language`, else in the first language; null when the key is absent.
    const std::string* Find(std::string_view key, std::string_view language) const;

    /// Registers the "StringTable" asset kind with the content library.
    static void RegisterAssetKind(engine::ContentLibrary& content);
};

/// "{0}", "{1}" … of `text` replaced by `args` in order; placeholders without a value stay.
std::string FormatText(std::string text, const std::vector<std::string>& args);

} // namespace Kelvora::Kitbase

template <>
struct engine::AssetKind<Kelvora::Kitbase::StringTable> {
    static constexpr const char* name = "StringTable";
};
