// The settings panel on its shipped template, pressed through the input path: the toggles' looks and
// what they switch, the group hidden when it would be empty, the canvas match, the version line and its
// double tap, the language switch, vibration, and the close controls.
#include "FrameworkFixture.h"

#include "engine/ads/MediationSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kitbase/localisation/LocalisationManager.h"
#include "kitbase/settings/SettingManager.h"
#include "kitbase/vibration/VibrationManager.h"

namespace {

using kitbase_test::AdsConfig;
using kitbase_test::FrameworkFixture;
using Kelvora::Kitbase::ADataManager;
using Kelvora::Kitbase::SettingManager;

// Drives the panel the framework root owns. settings() follows the root, so it needs boot() first,
// which open() does along with showing the panel.
class SettingsTest : public FrameworkFixture {
protected:
    SettingManager& settings() { return *root()->settingManager; }
    /// Boots and opens the panel.
    void open(const AdsConfig& config = {}) {
        // The configuration goes in at boot, before the panel is shown, so the toggles on offer
        // are already decided when Show() runs. The two frames let the panel settle before a test
        // reads or taps it.
        boot(config);
        settings().Show();
        frames(2);
    }
    static engine::Color tintOf(const engine::ui::Button& toggle) {
        // The tint sits on the graphic the button targets, not on the button. That target must be
        // an Image, as the cast result is used directly.
        return dynamic_cast<engine::ui::Image*>(toggle.resolvedTarget())->color;
    }
    // Asks for the whole chain of parents, so a toggle that is itself active still counts as
    // hidden inside a hidden group.
    static bool shown(const engine::Component& c) { return c.gameObject().activeInHierarchy(); }
};

TEST_F(SettingsTest, AFreshInstallShowsEveryOfferedToggleOnAndTheLanguageSwitch) {
    open();
    ASSERT_TRUE(settings().IsShown());
    for (auto* toggle : {settings().bSoundEffect.get(), settings().bSoundMusic.get(), settings().bVibration.get()}) {
        ASSERT_NE(toggle, nullptr);
        EXPECT_TRUE(shown(*toggle));
        EXPECT_EQ(tintOf(*toggle), SettingManager::COLOR_ON) << toggle->gameObject().name();
    }
    EXPECT_TRUE(shown(*settings().bLang)) << "two languages";
    EXPECT_TRUE(settings().panelBts->activeInHierarchy());
}

TEST_F(SettingsTest, TheMusicToggleTappedTwicePausesThenResumesTheMusicAndLeavesItOn) {
    open();
    // The music must be running first, or the pause that follows would prove nothing.
    sound().PlayMusic("Home");
    frames(1);
    ASSERT_TRUE(musicPlaying());
    tap(settings().bSoundMusic->gameObject());
    EXPECT_FALSE(musicPlaying());
    // The default of -1 tells a stored 0 from nothing stored at all, so this also proves that the
    // tap wrote the setting.
    EXPECT_EQ(ADataManager::GetInt("SOUNDMUSIC", -1), 0);
    EXPECT_EQ(tintOf(*settings().bSoundMusic), SettingManager::COLOR_OFF);
    tap(settings().bSoundMusic->gameObject());
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(ADataManager::GetInt("SOUNDMUSIC", -1), 1);
    EXPECT_EQ(tintOf(*settings().bSoundMusic), SettingManager::COLOR_ON);

    // Tapped with the music playing, so the two switches are seen to be independent.
    tap(settings().bSoundEffect->gameObject());
    EXPECT_EQ(ADataManager::GetInt("SOUNDEFFECT", -1), 0);
    EXPECT_FALSE(sound().EffectsMayPlay());
    EXPECT_TRUE(musicPlaying()) << "the effects toggle leaves the music alone";
}

// What the configuration offers, how many languages the table has, and whether the group should
// then be visible.
struct GroupCase {
    const char* name;
    bool effects, music, vibration;
    int languages;
    bool groupShown;
};
class ButtonGroup : public SettingsTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(ButtonGroup, TheGroupShowsExactlyWhenItHoldsAToggleOrTheLanguageSwitch) {
    const GroupCase& c = GetParam();
    // One language needs its own table, written before open() boots the framework. For two, the
    // shipped table already serves.
    if (c.languages == 1)
        writeText("Kitbase/Strings", R"({"languages": [{"code": "en", "name": "English", "flag": "UI/Flags/en"}],
                                         "strings": {"SETTINGS": {"en": "SETTINGS"}}})");
    // Builds a fragment such as "SoundMusic": false, with its trailing comma, because Extra()
    // takes text that is joined to other fields of the configuration.
    auto flag = [](const char* key, bool on) { return std::string("\"") + key + "\": " + (on ? "true," : "false,"); };
    open(AdsConfig().Extra(flag("SoundEffect", c.effects) + flag("SoundMusic", c.music) + flag("Vibration", c.vibration)));
    EXPECT_EQ(shown(*settings().bSoundEffect), c.effects);
    EXPECT_EQ(shown(*settings().bSoundMusic), c.music);
    EXPECT_EQ(shown(*settings().bVibration), c.vibration);
    EXPECT_EQ(shown(*settings().bLang), c.languages > 1);
    // Reads the group's own flag rather than the whole chain, so the result is the panel's
    // decision about the group and not the state of a parent.
    EXPECT_EQ(settings().panelBts->activeSelf(), c.groupShown);
}

// Three cases pin the rule: with no toggle and one language the group hides, and either a second
// language or a single toggle is enough on its own to bring it back.
INSTANTIATE_TEST_SUITE_P(Offers, ButtonGroup,
                         ::testing::Values(GroupCase{"NothingToOffer", false, false, false, 1, false},
                                           GroupCase{"OnlyTheLanguages", false, false, false, 2, true},
                                           GroupCase{"OnlyVibration", false, false, true, 1, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SettingsTest, ThePanelMatchesTheWidthInPortraitAndMostlyTheHeightInLandscape) {
    open();
    auto* scaler = settings().getComponent<engine::ui::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    // A match of 0 follows the width and 1 the height. The last two screens have the same
    // proportions, 2340/1080 and 1170/540, at different sizes, and must get the same 0.69: shape
    // decides, not pixel count.
    for (auto [w, h, match] : {std::tuple{1080, 2340, 0.0f}, std::tuple{2340, 1080, 0.69f}, std::tuple{1170, 540, 0.69f}}) {
        screen_.resize(w, h);
        // Called directly after the resize, so the result does not depend on a frame having
        // passed.
        settings().UpdateCanvasScaler();
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, match) << w << "x" << h;
    }
}

TEST_F(SettingsTest, TheVersionLineNamesTheAppTheFrameworkAndTheTestGroupWhenThereIsOne) {
    // An empty group must leave no trace, not even a pair of empty brackets. The framework's
    // version is read from its constant, so the expectation moves with it.
    open(AdsConfig().Extra(R"("playerSample": "",)"));
    EXPECT_EQ(settings().tVersion->text, "v1.2  sdk" + Kelvora::Kitbase::KVConfig::VERSION);
}

TEST_F(SettingsTest, TheVersionLineAddsThePlayersTestGroup) {
    // The same line with a group set: the name is added in brackets after the framework's version.
    open(AdsConfig().Extra(R"("playerSample": "B",)"));
    EXPECT_EQ(settings().tVersion->text, "v1.2  sdk" + Kelvora::Kitbase::KVConfig::VERSION + " (B)");
}

TEST_F(SettingsTest, AQuickDoubleTapOnTheVersionLineOpensTheAdvertDiagnostics) {
    open();
    tap(settings().bVersion->gameObject());
    wait(0.5);
    // Too late to pair with the first tap, but it counts as the first of a new pair: the third tap
    // completes it.
    tap(settings().bVersion->gameObject());
    EXPECT_FALSE(sdk().mediationDebuggerVisible()) << "taps half a second apart";
    tap(settings().bVersion->gameObject()); // 0.05 s after the previous one
    EXPECT_TRUE(sdk().mediationDebuggerVisible());
}

TEST_F(SettingsTest, TheLanguageSwitchChangesTheFlagAndEveryTextAtOnceAndIsKept) {
    open();
    auto* title = world_.find("KVManager/Settings/Content/Safe/Panel/Title")->getComponent<engine::ui::Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "SETTINGS");
    auto& languages = *root()->localisationManager;
    // The image is looked up once and its sprite read again after the tap, so the switch must
    // change this same image rather than put another in its place.
    const auto* flag = dynamic_cast<engine::ui::Image*>(settings().bLang->resolvedTarget());
    EXPECT_EQ(flag->sprite, languages.CurrentFlag());

    tap(settings().bLang->gameObject());
    EXPECT_EQ(languages.CurrentLanguage(), "fr");
    EXPECT_EQ(title->text, "RÉGLAGES") << "the open panel switched at once";
    // Index 1 is French, the second language of the shipped table.
    EXPECT_EQ(flag->sprite, languages.stringTable->languages[1].flag);
    EXPECT_EQ(ADataManager::GetString("LANGUAGE", ""), "fr");

    // From index 1 of two languages the next step wraps to index 0.
    tap(settings().bLang->gameObject());
    EXPECT_EQ(languages.CurrentLanguage(), "en") << "after the last language, the first";
    EXPECT_EQ(title->text, "SETTINGS");
}

TEST_F(SettingsTest, TheVibrationToggleSwitchesItAndTheImpactIsFeltOnlyWhenItComesOn) {
    open();
    tap(settings().bVibration->gameObject());
    EXPECT_EQ(ADataManager::GetInt("VIBRATION", -1), 0);
    // The list is not cleared between the taps, so the count of one further down covers both:
    // nothing from switching off, one impact from switching on.
    EXPECT_TRUE(device_->vibrations.empty()) << "switched off: nothing is felt";
    tap(settings().bVibration->gameObject());
    EXPECT_EQ(ADataManager::GetInt("VIBRATION", -1), 1);
    ASSERT_EQ(device_->vibrations.size(), 1u);
    // The first half of the recorded pair is the strength, which must be the manager's light one.
    EXPECT_FLOAT_EQ(device_->vibrations[0].first, root()->vibrationManager->lightStrength);
}

TEST_F(SettingsTest, TheCloseButtonAndTheBackdropEachCloseThePanel) {
    open();
    tap(settings().bClose->gameObject());
    EXPECT_FALSE(settings().IsShown());
    // Shown again so that the backdrop is tried on an open panel, apart from the button.
    settings().Show();
    frames(1);
    // A corner of the backdrop, away from the panel in the middle.
    world_.services().get<engine::ui::UiService>().updateLayout();
    // The tap() helper takes an object, while this needs a bare screen point that the panel does
    // not cover, so the tap goes straight to the input service.
    world_.services().get<engine::InputService>().synthetic().tap({10, 10});
    frames(3);
    EXPECT_FALSE(settings().IsShown());
}

} // namespace
