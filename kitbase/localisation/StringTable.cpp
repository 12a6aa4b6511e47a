/*
 * Loads a table of texts from a JSON asset and answers lookups in it. The registered loader fills
 * a fresh table, languages first and strings second, because string entries are checked against
 * the language list, and returns it only when both steps passed. Find leans on a rule enforced
 * there, that a loaded key has a text in the first language. FormatText is independent of the
 * table and puts a caller's values into the numbered places of a text.
 */
#include "kitbase/localisation/StringTable.h"

#include "engine/assets/ContentLibrary.h"
#include "engine/ui/Sprite.h"

namespace Kelvora::Kitbase {

int StringTable::IndexOf(std::string_view code) const {
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (languages[i].code == code) return int(i);
    return -1;
}

// With languages en and fr and an entry holding only en, asking for fr misses and yields the en
// text; a language code the table does not know falls back the same way. The pointer leads into
// the table's own map, so it must not be kept beyond the table or the entry.
const std::string* StringTable::Find(std::string_view key, std::string_view language) const {
    auto entry = strings.find(key);
    if (entry == strings.end()) return nullptr;
    if (auto it = entry->second.find(std::string(language)); it != entry->second.end()) return &it->second;
    if (languages.empty()) return nullptr;
    auto fallback = entry->second.find(languages.front().code);
    return fallback == entry->second.end() ? nullptr : &fallback->second;
}

std::string FormatText(std::string text, const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search goes on behind the inserted value, so a value that contains its own mark
        // cannot loop forever: "{0}" with the value "{0}!" becomes "{0}!" and the pass ends.
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + args[i].size()))
            text.replace(at, mark.size(), args[i]);
    }
    return text;
}

namespace {

using engine::FieldSource;

bool readLanguages(const FieldSource& list, StringTable& table, engine::AssetReadContext& ctx) {
    if (list.kind() != FieldSource::Kind::Array || list.size() == 0) {
        ctx.fail(list, "expected a list of at least one language");
        return false;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto entry = list.element(i);
        // An element that is not an object leaves code null, so the test below also covers the
        // wrong kind, a missing code and an empty one.
        auto code = entry->kind() == FieldSource::Kind::Object ? entry->member("code") : nullptr;
        if (!code || code->kind() != FieldSource::Kind::String || code->asString().empty()) {
            ctx.fail(*entry, "expected {\"code\": \"en\", \"name\": \"English\", \"flag\": \"UI/Flags/en\"}");
            return false;
        }
        StringTable::Language language;
        language.code = code->asString();
        // The new language is not in the table yet, so a hit here can only be an earlier entry
        // with the same code.
        if (table.IndexOf(language.code) >= 0) {
            ctx.fail(*code, "language '" + language.code + "' is listed twice");
            return false;
        }
        if (auto name = entry->member("name"); name && name->kind() == FieldSource::Kind::String)
            language.name = name->asString();
        if (auto flag = entry->member("flag")) {
            if (flag->kind() != FieldSource::Kind::String) {
                ctx.fail(*flag, "expected the resource path of a sprite");
                return false;
            }
            language.flag = std::static_pointer_cast<engine::ui::Sprite>(ctx.loadAsset("Sprite", flag->asString()));
            // Leaving the flag out is fine and keeps it null, but a flag that is named and does
            // not load refuses the whole table.
            if (!language.flag) return false;
        }
        table.languages.push_back(std::move(language));
    }
    return true;
}

bool readStrings(const FieldSource& object, StringTable& table, engine::AssetReadContext& ctx) {
    if (object.kind() != FieldSource::Kind::Object) {
        ctx.fail(object, "expected an object of texts by key");
        return false;
    }
    // front() needs a non-empty list; readLanguages has refused an empty one before this runs.
    const std::string& first = table.languages.front().code;
    for (const std::string& key : object.keys()) {
        auto texts = object.member(key);
        if (texts->kind() != FieldSource::Kind::Object) {
            ctx.fail(*texts, "expected the texts of '" + key + "' by language code");
            return false;
        }
        auto& entry = table.strings[key];
        for (const std::string& code : texts->keys()) {
            auto text = texts->member(code);
            if (table.IndexOf(code) < 0 || text->kind() != FieldSource::Kind::String) {
                ctx.fail(*text, "expected a text in one of the table's languages, got '" + code + "'");
                return false;
            }
            entry[code] = text->asString();
        }
        // Tested after the loop, since the first language's text may stand anywhere in the entry.
        if (!entry.count(first)) {
            ctx.fail(*texts, "'" + key + "' has no text in " + first + ", the language every text falls back to");
            return false;
        }
    }
    return true;
}

} // namespace

void StringTable::RegisterAssetKind(engine::ContentLibrary& content) {
    content.registerAssetKind("StringTable", [](const FieldSource& root,
                                                engine::AssetReadContext& ctx) -> std::shared_ptr<void> {
        auto table = std::make_shared<StringTable>();
        auto languageList = root.kind() == FieldSource::Kind::Object ? root.member("languages") : nullptr;
        auto stringMap = root.kind() == FieldSource::Kind::Object ? root.member("strings") : nullptr;
        if (!languageList || !stringMap) {
            ctx.fail(root, "expected {\"languages\": [...], \"strings\": {...}}");
            return nullptr;
        }
        // The key "//" is let through and its value ignored; other extra keys refuse the table, so
        // a misplaced entry does not go unnoticed.
        for (const std::string& key : root.keys())
            if (key != "languages" && key != "strings" && key != "//") {
                ctx.fail(*root.member(key), "unknown key '" + key + "'");
                return nullptr;
            }
        // The order matters: the || stops at a failed language list, so readStrings does not run
        // without a complete one.
        if (!readLanguages(*languageList, *table, ctx) || !readStrings(*stringMap, *table, ctx)) return nullptr;
        return table;
    });
}

} // namespace Kelvora::Kitbase
