// Languages: the string table's load rules, texts with their values, the fallbacks (a missing key
// shows itself and is logged once), the stored choice, and the shipped table against every key the
// content and the code name.
#include "FrameworkFixture.h"

#include <regex>
#include <set>

#include "engine/ui/Text.h"
#include "kitbase/localisation/LocalisationManager.h"
#include "kitbase/localisation/LocalizedText.h"
#include "kitbase/localisation/StringTable.h"

namespace {

using kitbase_test::AdsConfig;
using kitbase_test::FrameworkFixture;
using Kelvora::Kitbase::LocalisationManager;
using Kelvora::Kitbase::StringTable;

// Gives the tests the running localisation manager and a way to load a table on its own. The
// manager hangs off the framework root, so languages() may be called once boot() has run; before
// that there is no root to follow.
class Localisation : public FrameworkFixture {
protected:
    LocalisationManager& languages() { return *root()->localisationManager; }
    /// Loads `json` as a string table the way the game does.
    std::shared_ptr<StringTable> table(const std::string& json) {
        // The scratch table has its own path, apart from Kitbase/Strings, which the framework
        // reads at boot. Loading a malformed one here therefore leaves the booted manager's table
        // alone.
        writeText("Kitbase/Table", json);
        return content_.load<StringTable>("StringTable", "Kitbase/Table");
    }
};

// One malformed table and a fragment of the error it must raise. The fields point at string
// literals, which live as long as the program, so copying the parameter is cheap and leaves
// nothing dangling.
struct BadTable {
    const char* name;
    const char* json;
    const char* messagePart;
};
class RefusedTable : public Localisation, public ::testing::WithParamInterface<BadTable> {};

TEST_P(RefusedTable, AMalformedStringTableIsAContentErrorSayingWhy) {
    boot();
    try {
        // FAIL() ends the test at once, so reaching it means the bad table was accepted. An
        // exception of another type passes this catch by and is reported by the test framework as
        // a failure too.
        table(GetParam().json);
        FAIL() << "loaded";
    } catch (const engine::ContentError& e) {
        // Matching a fragment rather than the whole message leaves its wording free to change, as
        // long as the reason is still named.
        EXPECT_NE(std::string(e.what()).find(GetParam().messagePart), std::string::npos) << e.what();
    }
}

// Each JSON text breaks a single rule, so the message can be tied to it. In NoFallbackText, 'A'
// has a French text but none in en, the first language, and that is refused because en is what
// other languages fall back to. The last argument turns the name field into the test's suffix, so
// names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rules, RefusedTable,
    ::testing::Values(
        BadTable{"NoLanguages", R"({"languages": [], "strings": {}})", "at least one language"},
        BadTable{"LanguageTwice", R"({"languages": [{"code": "en"}, {"code": "en"}], "strings": {}})", "listed twice"},
        BadTable{"UnknownLanguage", R"({"languages": [{"code": "en"}], "strings": {"A": {"en": "a", "de": "b"}}})",
                 "got 'de'"},
        BadTable{"NoFallbackText", R"({"languages": [{"code": "en"}, {"code": "fr"}], "strings": {"A": {"fr": "a"}}})",
                 "'A' has no text in en"},
        BadTable{"UnknownKey", R"({"languages": [{"code": "en"}], "strings": {}, "extra": 1})", "unknown key 'extra'"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Localisation, TextsTakeTheirValuesAndFallBackToTheFirstLanguageThenToTheKeyLoggedOnce) {
    // Written before boot(), which is when the manager takes its table. ONLY_EN may lack a French
    // text because en comes first; TWO uses its values out of order and one of them twice.
    writeText("Kitbase/Strings", R"({"languages": [{"code": "en"}, {"code": "fr"}],
        "strings": {"LEVEL_N": {"en": "LEVEL {0}", "fr": "NIVEAU {0}"}, "ONLY_EN": {"en": "English only"},
                    "TWO": {"en": "{1} then {0}, {0}"}}})");
    boot();
    EXPECT_EQ(languages().Get("LEVEL_N", {"7"}), "LEVEL 7");
    // The number in braces is an index into the values, not a position in the text: {1} is "b" and
    // {0} is "a" both times.
    EXPECT_EQ(languages().Get("TWO", {"a", "b"}), "b then a, a");
    ASSERT_TRUE(languages().SetLanguage("fr"));
    EXPECT_EQ(languages().Get("LEVEL_N", {"7"}), "NIVEAU 7");
    EXPECT_EQ(languages().Get("ONLY_EN"), "English only");
    // A refused switch returns false and changes nothing, so French is still current afterwards.
    EXPECT_FALSE(languages().SetLanguage("de")) << "a language the table lacks";
    EXPECT_EQ(languages().CurrentLanguage(), "fr");

    // Cleared so that the count below covers the two lookups that follow and nothing logged
    // earlier.
    log_.clear();
    EXPECT_EQ(languages().Get("NO_SUCH_KEY"), "NO_SUCH_KEY");
    EXPECT_EQ(languages().Get("NO_SUCH_KEY"), "NO_SUCH_KEY");
    EXPECT_EQ(std::count_if(log_.lines().begin(), log_.lines().end(),
                            [](const std::string& l) { return l.find("'NO_SUCH_KEY'") != std::string::npos; }),
              1);
}

TEST_F(Localisation, TheStoredChoiceIsTheLanguageAtStartAndATextOnScreenFollowsEverySwitch) {
    // The choice is stored before boot() under the key GetKey builds, the same form the data
    // manager uses; a plain "LANGUAGE" written to the store could miss it.
    prefs_.setString(Kelvora::Kitbase::ADataManager::GetKey(LocalisationManager::LANGUAGE), "fr");
    boot();
    EXPECT_EQ(languages().CurrentLanguage(), "fr");
    engine::GameObject& label = world_.createObject("Label");
    // Hidden while its key and values are filled in, so the component first becomes active with
    // both set and the text is right from its first showing.
    label.setActive(false);
    auto& text = label.addComponent<engine::ui::Text>();
    auto& localized = label.addComponent<Kelvora::Kitbase::LocalizedText>();
    localized.key = "LEVEL_N";
    localized.args = {"3"};
    label.setActive(true);
    EXPECT_EQ(text.text, "NIVEAU 3");
    // The shipped table lists en and then fr, so the step after fr wraps round to en. Nothing
    // touches the label itself: the text changes because it follows the switch.
    languages().NextLanguages();
    EXPECT_EQ(text.text, "LEVEL 3");
    localized.SetArgs({"4"});
    EXPECT_EQ(text.text, "LEVEL 4");
    // Hidden in English with the value 4, switched to French meanwhile, then shown again: the text
    // has to be rebuilt on showing, from the value set last.
    label.setActive(false);
    languages().NextLanguages();
    label.setActive(true);
    EXPECT_EQ(text.text, "NIVEAU 4") << "a text hidden during the switch catches up when shown";
}

TEST_F(Localisation, ATextShownByCodeKeepsItsValuesThroughSwitchesAndFallsBackToEnglishWithoutTheService) {
    engine::GameObject& label = world_.createObject("Label");
    auto& text = label.addComponent<engine::ui::Text>();
    label.addComponent<Kelvora::Kitbase::LocalizedText>();
    // Without a root there is no table to ask, so the English pattern passed in is filled instead:
    // "Lvl.{0}" with 5 gives "Lvl.5".
    Kelvora::Kitbase::LocalizedText::Show(text, "HERO_LEVEL_N", {"5"}, "Lvl.{0}");
    EXPECT_EQ(text.text, "Lvl.5") << "no framework root yet: the English text";
    boot();
    Kelvora::Kitbase::LocalizedText::Show(text, "HERO_LEVEL_N", {"6"}, "Lvl.{0}");
    EXPECT_EQ(text.text, "Lvl.6");
    languages().SetLanguage("fr");
    // This is the check that proves the table is used, since its English text equals the fallback
    // pattern. "Niv." can come from the table alone, and 6 shows that Show() left its key and
    // values on the label.
    EXPECT_EQ(text.text, "Niv.6");
}

TEST_F(Localisation, TheAdvertSdkLabelsComeFromTheTable) {
    boot();
    languages().SetLanguage("fr");
    ads().ShowRewarded(nullptr);
    frames(1);
    auto* countdown = world_.find("MediationSdk/Rewarded/Safe/Countdown");
    // Fatal, because the next check dereferences the object found by its path.
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->getComponent<engine::ui::Text>()->text, "Récompense dans 15");
}

/// Every key the shipped content names (LocalizedText keys, in templates and in their overrides).
std::set<std::string> contentKeys() {
    std::set<std::string> keys;
    // The two spellings in content files: a component in a template, and an override keyed by the
    // component's type. In both, "key" must be the first field after the type for the scan to see
    // it. The raw strings need the "re" delimiter because the patterns contain a quote right after
    // a closing bracket.
    const std::regex component(R"re("type"\s*:\s*"LocalizedText"\s*,\s*"key"\s*:\s*"([^"]+)")re");
    const std::regex override(R"re("LocalizedText"\s*:\s*\{\s*"key"\s*:\s*"([^"]+)")re");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(KELVORA_ASSET_DIR)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("LocalizedText") == std::string::npos) continue; // most files: no need for the slow scan
        // The iterators point into the text and the pattern, so both have to outlive the loop.
        // Group 1 is the bare key, and the set folds repeats into one.
        for (const auto* re : {&component, &override})
            for (std::sregex_iterator it(text.begin(), text.end(), *re), end; it != end; ++it) keys.insert((*it)[1]);
    }
    return keys;
}

TEST_F(Localisation, TheShippedTableHasEveryKeyTheContentAndTheCodeNameInEveryLanguage) {
    boot();
    const StringTable& shipped = *languages().stringTable;
    ASSERT_GE(shipped.languages.size(), 2u);
    std::set<std::string> keys = contentKeys();
    // Guards against an empty pass: if the content's layout changed and the patterns matched
    // nothing, the loop below would have little to check and would succeed.
    EXPECT_GE(keys.size(), 20u) << "the scan found the content's keys";
    // Keys the code composes texts with.
    for (const char* key : {"LEVEL_N", "ADS_REWARD_IN", "ADS_CLOSE_IN", "ADS_REWARD_EARNED", "ADS_WATCH_TO_EARN"})
        keys.insert(key);
    for (const std::string& key : keys) {
        auto entry = shipped.strings.find(key);
        // Fatal, since the entry is dereferenced next; the per-language check is not, so one run
        // lists the missing languages of a key together.
        ASSERT_NE(entry, shipped.strings.end()) << "no entry for " << key;
        for (const auto& language : shipped.languages)
            EXPECT_TRUE(entry->second.count(language.code)) << key << " has no " << language.code << " text";
    }
    for (const auto& language : shipped.languages) EXPECT_TRUE(language.flag) << language.code << " has no flag";
}

} // namespace
