/*
 * Builds a small world around the advert SDK and turns what the SDK raises into plain strings a
 * test can compare. The member initialisers do the building in declaration order: the views are
 * written to a temporary folder, then the content library, UI and SDK are set up over it. SetUp
 * then swaps in the test's clock, draws and faults and connects the listeners. A test usually
 * calls start() and loaded(), acts on the SDK, advances time with frame() and reads the events
 * with take().
 */
#pragma once
// The offline advert SDK in a small world with the UI, drawing test views written here, on a clock
// and a random source the test drives.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/ads/AdsModule.h"
#include "engine/ads/MediationSdk.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/SyntheticPointer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiService.h"

namespace ads_test {

namespace fs = std::filesystem;

/// Views with the parts the SDK drives: a creative that takes taps, a close button and a countdown.
inline const char* kFullScreenView = R"({"components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "Image", "color": "#203060"}, {"type": "Button"},
    {"type": "AdView", "clickArea": ".", "closeButton": "./Close", "countdownText": "./Countdown"}],
  "children": [
    {"name": "Close", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
        "anchoredPosition": [-60, -60], "sizeDelta": [100, 100]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Countdown", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})";
// Stretched across the full width and pinned to the bottom edge, 160 template units high; the
// banner test computes its expected pixel height from that 160. It has no close button or
// countdown.
inline const char* kBannerView = R"({"components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 160]},
    {"type": "Image"}, {"type": "Button"}, {"type": "AdView", "clickArea": "."}]})";
// The button centres are 400 units apart and each button is 150 high, so a tap on one cannot land
// on the other.
inline const char* kConsentView = R"({"name": "ConsentForm", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "Image"}, {"type": "ConsentView", "acceptButton": "./Accept", "rejectButton": "./Reject"}],
  "children": [
    {"name": "Accept", "components": [{"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [400, 150]},
        {"type": "Image"}, {"type": "Button"}]},
    {"name": "Reject", "components": [{"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [400, 150]},
        {"type": "Image"}, {"type": "Button"}]}]})";

class AdsFixture : public ::testing::Test {
protected:
    // The process id and test name keep test processes running side by side out of each other's
    // folders.
    fs::path root_ = fs::temp_directory_path() /
                     ("kelvora-ads-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::World world_;
    engine::Screen& screen_ = world_.services().emplace<engine::Screen>();
    // writeViews() runs here, while the members are still being initialised, so root_ has to stay
    // declared above this line. The files are on disk before the library receives the path.
    engine::ContentLibrary& content_ = world_.services().emplace<engine::ContentLibrary>(world_, writeViews());
    engine::ui::UiService& ui_ = engine::ui::installUi(world_, &content_);
    engine::ads::MediationSdk& sdk_ = engine::ads::installAds(world_, &content_);
    double now_ = 0;             ///< the SDK's clock, moved by the test
    std::deque<double> draws_;   ///< the random source's next values; 0.5 once they run out
    std::vector<std::string> heard_; ///< events in the order the SDK raised them
    // Declared after world_ and heard_, so the connections are destroyed while the SDK and the
    // list they write to still exist.
    std::vector<engine::Connection> listeners_;

    static constexpr const char* kInterstitial = "unit-interstitial";
    static constexpr const char* kRewarded = "unit-rewarded";
    static constexpr const char* kBanner = "unit-banner";

    std::string writeViews() {
        // Clears anything an earlier run left under the same name, so that old views cannot mix
        // with these.
        fs::remove_all(root_);
        fs::create_directories(root_ / "UI/Ads");
        const std::pair<const char*, const char*> files[] = {{"Interstitial", kFullScreenView},
                                                             {"Rewarded", kFullScreenView},
                                                             {"Banner", kBannerView},
                                                             {"ConsentForm", kConsentView}};
        // Each stream is a temporary that closes at the end of its statement, so the file is
        // complete before anything reads it.
        for (const auto& [name, json] : files) std::ofstream(root_ / "UI/Ads" / (std::string(name) + ".json")) << json;
        return root_.string();
    }

    void SetUp() override {
        // The banner test's pixel figures depend on this size.
        screen_.resize(540, 1170);
        sdk_.setTimeSource([this] { return now_; });
        // Every request takes the next value from the front, so a test must list its draws in the
        // order the SDK asks for them.
        sdk_.setRandomSource([this] {
            if (draws_.empty()) return 0.5;
            const double v = draws_.front();
            draws_.pop_front();
            return v;
        });
        engine::ads::AdFaults faults;
        // With a latency of one second, a single frame(1.0) completes a start-up or a load, and
        // the helpers below count on that.
        faults.latency = 1.0;
        sdk_.setFaults(faults);
        using engine::ads::AdFormat;
        for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) listen(f);
        listeners_.push_back(sdk_.onSdkInitialized.connect([this](const engine::ads::SdkConfiguration& c) {
            heard_.push_back("started " + c.countryCode);
        }));
    }
    void TearDown() override {
        // The error_code overload does not throw, so a folder that cannot be removed does not fail
        // the test.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    void listen(engine::ads::AdFormat format) {
        const std::string name = engine::ads::formatName(format);
        auto& e = sdk_.events(format);
        // The name is captured by value because the listeners outlive this call. Each event
        // becomes the format followed by what happened, and failures add their code, as in
        // "interstitial load failed 204".
        auto note = [this, name](const std::string& what) { heard_.push_back(name + " " + what); };
        listeners_.push_back(e.loaded.connect([note](const engine::ads::AdInfo&) { note("loaded"); }));
        listeners_.push_back(e.loadFailed.connect(
            [note](const std::string&, const engine::ads::AdError& err) { note("load failed " + std::to_string(err.code)); }));
        listeners_.push_back(e.displayFailed.connect([note](const engine::ads::AdInfo&, const engine::ads::AdError& err) {
            note("display failed " + std::to_string(err.code));
        }));
        listeners_.push_back(e.displayed.connect([note](const engine::ads::AdInfo&) { note("displayed"); }));
        listeners_.push_back(e.hidden.connect([note](const engine::ads::AdInfo&) { note("hidden"); }));
        listeners_.push_back(e.clicked.connect([note](const engine::ads::AdInfo&) { note("clicked"); }));
        listeners_.push_back(e.revenuePaid.connect([note](const engine::ads::AdInfo&) { note("revenue"); }));
        listeners_.push_back(e.rewardReceived.connect([note](const engine::ads::AdInfo&) { note("reward"); }));
    }

    /// Moves the SDK's clock by `seconds`, then runs one frame.
    void frame(double seconds = 0) {
        // The clock moves before the step, so whatever falls due within these seconds is handled
        // in this same frame.
        now_ += seconds;
        world_.step(1.0 / 60.0);
    }
    /// Events heard since the last call.
    std::vector<std::string> take() { return std::exchange(heard_, {}); }

    void start() {
        sdk_.initialize();
        frame(1.0);
        // A failed ASSERT in a helper ends only the helper; the test that called it goes on. The
        // take() after it drops the start-up event, so tests begin with an empty list.
        ASSERT_TRUE(sdk_.isInitialized());
        take();
    }
    /// A loaded advert of `format` (the default draws: no failure, filled).
    void loaded(engine::ads::AdFormat format, const char* unit) {
        sdk_.loadAd(format, unit);
        frame(1.0);
        ASSERT_TRUE(sdk_.isAdReady(format, unit));
        take();
    }
    /// A tap through the input path on the centre of `object` as laid out now.
    void tap(engine::GameObject& object) {
        // A view that has just appeared may not be laid out yet, and its centre would then be
        // wrong.
        ui_.updateLayout();
        const auto* rt = object.getComponent<engine::ui::RectTransform>();
        ASSERT_NE(rt, nullptr);
        world_.services().get<engine::InputService>().synthetic().tap(rt->screenCenter());
        // These frames leave the SDK's clock where it is, so a tap never uses up part of a
        // countdown.
        for (int i = 0; i < 3; ++i) frame();
    }
};

} // namespace ads_test
