#pragma once
// The framework root with its advert, sound, localisation, vibration and settings services in a small
// headless world (UI, silent audio, an in-memory store), over a scratch content folder: the shipped
// UI templates and string table, a music track, and a configuration each test writes. The advert SDK
// is the real offline one, answering at once (no latency) and drawing from a source the test sets.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/ads/MediationSdk.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ApplicationInfo.h"
#include "engine/core/Device.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/SyntheticPointer.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiService.h"
#include "kitbase/KitbaseModule.h"
#include "kitbase/ads/AdsManager.h"
#include "kitbase/analytics/AnalyticsManager.h"
#include "kitbase/core/ADataManager.h"
#include "kitbase/core/KVManager.h"
#include "kitbase/sound/SoundManager.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace kitbase_test {

namespace fs = std::filesystem;

/// A device whose vibrations and opened pages the test reads.
class RecordingDevice final : public engine::Device {
public:
    bool vibrate(float strength, float seconds) override {
        vibrations.push_back({strength, seconds});
        return true;
    }
    bool canVibrate() const override { return true; }
    bool openUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::string uniqueIdentifier() const override { return "device-1"; }

    std::vector<std::pair<float, float>> vibrations;
    std::vector<std::string> opened;
};

/// Ad-unit keys and the pacing a test starts from; `extra` adds configuration keys.
struct AdsConfig {
    std::string interstitial = "unit-i";
    std::string rewarded = "unit-r";
    std::string banner = "unit-b";
    float interval = 30;
    std::string extra; ///< more keys, each ending in a comma: "\"rewardedResetDelay\": false,"
    std::string adsFields; ///< fields of the AdsManager: "\"delayInterstitialOverride\": 0"

    AdsConfig& Interval(float seconds) {
        interval = seconds;
        return *this;
    }
    AdsConfig& Extra(std::string keys) {
        extra = std::move(keys);
        return *this;
    }
    AdsConfig& Fields(std::string fields) {
        adsFields = std::move(fields);
        return *this;
    }
    AdsConfig& NoKeys() {
        interstitial = rewarded = banner = "";
        return *this;
    }
};

class FrameworkFixture : public ::testing::Test {
protected:
    ~FrameworkFixture() override {
        Kelvora::Kitbase::ADataManager::BindStore(nullptr);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    fs::path root_ = prepareRoot();
    engine::World world_;
    engine::Screen& screen_ = world_.services().emplace<engine::Screen>();
    engine::ContentLibrary& content_ = world_.services().emplace<engine::ContentLibrary>(world_, root_.string());
    engine::PreferenceStore& prefs_ = world_.services().emplace<engine::PreferenceStore>(":memory:", world_.log());
    engine::ApplicationInfo& app_ =
        world_.services().emplace<engine::ApplicationInfo>(engine::ApplicationInfo{"Kelvora", "1.2"});
    RecordingDevice* device_ = nullptr;
    engine::LogCapture log_{world_.log()};
    std::deque<double> draws_; ///< the SDK's next random values; 0.5 once they run out

    Kelvora::Kitbase::KVManager* root() { return Kelvora::Kitbase::KVManager::instance.get(); }
    Kelvora::Kitbase::AdsManager& ads() { return *root()->adsManager; }
    Kelvora::Kitbase::SoundManager& sound() { return *root()->soundManager; }
    Kelvora::Kitbase::AnalyticsManager& analytics() { return *root()->analyticsManager; }
    engine::ads::MediationSdk& sdk() { return world_.services().get<engine::ads::MediationSdk>(); }

    static fs::path prepareRoot() {
        const fs::path dir = fs::temp_directory_path() /
                             ("kelvora-framework-" + std::to_string(::getpid()) + "-" +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "Kitbase");
        fs::copy(fs::path(KELVORA_ASSET_DIR) / "UI", dir / "UI", fs::copy_options::recursive);
        for (const char* file : {"Kitbase/Strings.json", "Kitbase/SoundElement.json"})
            fs::copy_file(fs::path(KELVORA_ASSET_DIR) / file, dir / file);
        audiotest::WavSpec wav;
        wav.rate = 22050;
        wav.data = audiotest::pcm16(audiotest::tone(330, 0.5f, 0.3f, 22050)->samples());
        fs::create_directories(dir / "Sounds/Musics");
        const auto bytes = audiotest::wavBytes(wav);
        std::ofstream(dir / "Sounds/Musics/Home.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return dir;
    }
    void writeText(const std::string& resource, const std::string& json) {
        std::ofstream(root_ / (resource + ".json")) << json;
    }

    /// Writes the configuration, boots the root (its managers from the shipped templates) and runs
    /// frames until the SDK has started and loaded what it keeps loaded. `withDevice` adds a device.
    void boot(const AdsConfig& c = {}, bool withDevice = true) {
        writeText("Kitbase/Config", "{" + c.extra + R"("IsTestBuild": true, "AndroidInterstitial": ")" + c.interstitial +
                                        R"(", "AndroidRewarded": ")" + c.rewarded + R"(", "AndroidBanner": ")" + c.banner +
                                        R"(", "InterstitialInterval": )" + std::to_string(c.interval) + "}");
        writeText("Kitbase/Root", R"({"name": "KVManager", "components": [{"type": "KVManager", "kvConfig": "Kitbase/Config"}],
            "children": [{"name": "Analytics", "components": [{"type": "AnalyticsManager"}]},
                         {"name": "Localisation", "components": [{"type": "LocalisationManager", "stringTable": "Kitbase/Strings"}]},
                         {"name": "Attribution", "components": [{"type": "MmpManager"}]},
                         {"name": "Vibration", "components": [{"type": "VibrationManager"}]},
                         {"name": "Ads", "template": "UI/Ads/AdsLayer",
                          "overrides": {".": {"AdsManager": {)" + c.adsFields + R"(}}}},
                         {"name": "Sound", "components": [{"type": "SoundManager", "pfSoundElement": "Kitbase/SoundElement"}]},
                         {"name": "Settings", "template": "UI/Settings/SettingsPanel"}]})");
        screen_.resize(540, 1170);
        if (withDevice) device_ = &static_cast<RecordingDevice&>(world_.services().add<engine::Device>(std::make_unique<RecordingDevice>()));
        engine::AudioOptions audio;
        audio.output = engine::AudioOutput::Silent;
        engine::installAudio(world_, &content_, audio);
        engine::ui::installUi(world_, &content_);
        Kelvora::Kitbase::installKitbase(world_, content_);
        engine::ads::AdFaults instant;
        instant.latency = 0;
        sdk().setFaults(instant);
        sdk().setRandomSource([this] {
            if (draws_.empty()) return 0.5;
            const double v = draws_.front();
            draws_.pop_front();
            return v;
        });
        world_.instantiate(content_.loadTemplate("Kitbase/Root"));
        frames(3);
    }

    void setFaults(const std::string& text) {
        std::string error;
        auto f = engine::ads::AdFaults::parse(text + ",latency=0", error);
        ASSERT_TRUE(f) << error;
        sdk().setFaults(*f);
    }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) world_.step(dt);
    }
    /// Runs `seconds` of real time in quarter-second frames.
    void wait(double seconds) {
        const int steps = int(seconds / 0.25 + 0.5);
        frames(steps, 0.25);
    }
    /// A tap through the input path on the centre of `object` as laid out now.
    void tap(const engine::GameObject& object) {
        world_.services().get<engine::ui::UiService>().updateLayout();
        const auto* rt = object.getComponent<engine::ui::RectTransform>();
        ASSERT_NE(rt, nullptr) << object.name();
        world_.services().get<engine::InputService>().synthetic().tap(rt->screenCenter());
        frames(3);
    }
    /// The music is playing (a track started and not paused).
    bool musicPlaying() {
        engine::AudioSource* music = sound().GetMusicAudiosource();
        return music && music->isPlaying() && !music->isPaused();
    }
    bool logged(const std::string& part) const { return log_.contains(part); }
};

} // namespace kitbase_test
