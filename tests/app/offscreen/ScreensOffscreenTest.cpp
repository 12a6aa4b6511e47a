// The framework's screens over the shipped game, drawn for real: the settings panel in English and in
// French, an interstitial, a rewarded advert and the home screen with the banner. Each is written as a
// PNG (KELVORA_SCREENS_DIR) and checked for what must be seen in it.
#include "OffscreenGame.h"

#include "engine/ui/RectTransform.h"
#include "kitbase/ads/AdsManager.h"
#include "kitbase/core/KVManager.h"
#include "kitbase/localisation/LocalisationManager.h"
#include "kitbase/settings/SettingManager.h"

namespace {

/// The framework's screens over the shipped game.
class Screens : public kelvora_test::OffscreenGame {
protected:
    Kelvora::Kitbase::KVManager& root() { return *Kelvora::Kitbase::KVManager::instance; }
};

TEST_F(Screens, TheSettingsPanelInEachLanguage) {
    root().settingManager->Show();
    frames(6);
    const engine::Image english = shot("settings-en");
    // The panel's deep blue in the middle of the screen, the dimmed game around it.
    EXPECT_LT(difference(at(english, 0.5f, 0.62f), engine::Color::hex(0x1F3C88)), 0.15f);
    root().localisationManager->NextLanguages();
    frames(3);
    const engine::Image french = shot("settings-fr");
    float changed = 0;
    for (float y = 0.26f; y <= 0.30f; y += 0.005f)
        for (float x = 0.3f; x <= 0.7f; x += 0.01f) changed += difference(at(english, x, y), at(french, x, y));
    EXPECT_GT(changed, 1.0f) << "the title reads differently";
    EXPECT_GT(difference(at(english, 0.80f, 0.415f), at(french, 0.80f, 0.415f)), 0.5f) << "the flag changed";
}

TEST_F(Screens, AnInterstitialARewardedAdvertAndTheBanner) {
    const engine::Image home = shot("home-banner");
    EXPECT_TRUE(sdk().bannerVisible("kelvora-banner"));
    // The banner's navy strip at the very bottom, between its text and its button.
    EXPECT_LT(difference(at(home, 0.70f, 0.955f), engine::Color::hex(0x1B2A6B)), 0.2f);

    auto& ads = *root().adsManager;
    ads.ShowInterstitial(nullptr);                 // arms
    ASSERT_TRUE(ads.ShowInterstitial(nullptr, -1, true)); // past the pacing timer
    frames(70);
    const engine::Image interstitial = shot("interstitial");
    EXPECT_TRUE(ads.interstitialVisible());
    EXPECT_LT(difference(at(interstitial, 0.05f, 0.5f), engine::Color::hex(0x1B2A6B)), 0.2f)
        << "the creative covers the screen";
    sdk().closeFullscreenAd();
    frames(3);

    ASSERT_TRUE(ads.ShowRewarded(nullptr));
    frames(200);
    const engine::Image rewarded = shot("rewarded");
    EXPECT_TRUE(ads.rewardedVisible());
    EXPECT_LT(difference(at(rewarded, 0.05f, 0.5f), engine::Color::hex(0x4A1D7A)), 0.2f);
}

} // namespace
