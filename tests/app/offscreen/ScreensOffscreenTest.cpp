// The framework's screens over the shipped game, drawn for real: the settings panel in English and in
// French, an interstitial, a rewarded advert and the home screen with the banner. Each is written as a
// PNG (KELVORA_SCREENS_DIR) and checked for what must be seen in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/ads/MediationSdk.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/ApplicationInfo.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/WindowRunner.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameModule.h"
#include "game/core/KVBehaviour.h"
#include "kitbase/KitbaseModule.h"
#include "kitbase/ads/AdsManager.h"
#include "kitbase/core/KVManager.h"
#include "kitbase/localisation/LocalisationManager.h"
#include "kitbase/settings/SettingManager.h"

namespace {

/// The shipped game in an invisible 540 × 1170 window, as the executable sets it up.
class Screens : public ::testing::Test {
protected:
    void SetUp() override {
        Kelvora::KVBehaviour::ResetSlots();
        world_ = std::make_unique<engine::World>(engine::WorldDef{1});
        world_->services().emplace<engine::Screen>();
        world_->services().emplace<engine::ApplicationInfo>(engine::ApplicationInfo{"Kelvora", "0.1"});
        content_ = &world_->services().emplace<engine::ContentLibrary>(*world_, KELVORA_ASSET_DIR);
        world_->services().emplace<engine::PreferenceStore>(":memory:", world_->log());
        world_->log().setMinimumLevel(engine::LogLevel::Error);
        engine::WindowOptions options;
        options.window.width = 540;
        options.window.height = 1170;
        options.window.offscreen = true;
        options.window.vsync = false;
        options.maxFps = 0;
        window_ = std::make_unique<engine::WindowRunner>(*world_, options, content_);
        Kelvora::GameWorldOptions game;
        game.headless = true; // silent audio: the frames are what is looked at
        Kelvora::installGameWorld(*world_, *content_, game);
        engine::ads::AdFaults instant;
        instant.latency = 0;
        sdk().overrideFaults(instant);
        Kelvora::Kitbase::bootKitbase(*world_, *content_);
        content_->loadScene("Scenes/Main");
        frames(10);
        std::filesystem::create_directories(KELVORA_SCREENS_DIR);
    }
    void TearDown() override {
        world_->quit();
        window_.reset();
        world_.reset();
        Kelvora::KVBehaviour::ResetSlots();
    }
    void frames(int n) {
        engine::RunLimits limits;
        limits.fixedDelta = 1.0 / 60.0;
        limits.maxFrames = std::uint64_t(n);
        window_->run(limits);
    }
    /// The frame as drawn, also written to screens/<name>.png.
    engine::Image shot(const std::string& name) {
        engine::Image frame = window_->renderService().captureFrame();
        frame.savePng(std::string(KELVORA_SCREENS_DIR) + "/" + name + ".png");
        return frame;
    }
    Kelvora::Kitbase::KVManager& root() { return *Kelvora::Kitbase::KVManager::instance; }
    engine::ads::MediationSdk& sdk() { return world_->services().get<engine::ads::MediationSdk>(); }
    static engine::Color at(const engine::Image& image, float fx, float fy) {
        return image.pixel(int(fx * float(image.width)), int(fy * float(image.height)));
    }
    static float difference(engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    std::unique_ptr<engine::World> world_;
    engine::ContentLibrary* content_ = nullptr;
    std::unique_ptr<engine::WindowRunner> window_;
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
