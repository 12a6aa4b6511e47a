#pragma once
// The shipped game in an invisible 540 × 1170 window, as the executable sets it up, drawn by the real
// GL renderer: frames to look at (written as PNGs under KELVORA_SCREENS_DIR) and pixels to check.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/MediationSdk.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/ApplicationInfo.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/SyntheticPointer.h"
#include "engine/platform/WindowRunner.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"
#include "game/GameModule.h"
#include "game/core/KVBehaviour.h"
#include "kitbase/KitbaseModule.h"
#include "tests/Emulation.h"

namespace kelvora_test {

class OffscreenGame : public ::testing::Test {
protected:
    void SetUp() override {
        KELVORA_SKIP_UNDER_EMULATION(kTooSlowUnderEmulation);
        boot();
    }
    /// The whole game drawn by a software renderer that itself runs under instruction emulation takes
    /// seconds a frame: these tests took from 3 to more than 17 minutes each under qemu. The game's
    /// logic is tested headless there; these tests are about the pictures.
    static constexpr const char* kTooSlowUnderEmulation =
        "the whole game drawn by software GL takes seconds a frame (minutes a test)";

    /// Builds the window and the game and loads the main scene; `save` first writes what the save
    /// should hold when the game starts (a level, owned heroes).
    void boot(const std::function<void(engine::PreferenceStore&)>& save = {}) {
        Kelvora::KVBehaviour::ResetSlots();
        world_ = std::make_unique<engine::World>(engine::WorldDef{1});
        world_->services().emplace<engine::Screen>();
        world_->services().emplace<engine::ApplicationInfo>(engine::ApplicationInfo{"Kelvora", "0.1"});
        content_ = &world_->services().emplace<engine::ContentLibrary>(*world_, KELVORA_ASSET_DIR);
        auto& prefs = world_->services().emplace<engine::PreferenceStore>(":memory:", world_->log());
        if (save) save(prefs);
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
        if (world_) world_->quit();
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
    void seconds(double s) { frames(s > 0.0 ? int(s * 60.0 + 0.5) : 0); }
    /// The frame as drawn, also written to screens/<name>.png.
    engine::Image shot(const std::string& name) {
        engine::Image frame = window_->renderService().captureFrame();
        frame.savePng(std::string(KELVORA_SCREENS_DIR) + "/" + name + ".png");
        return frame;
    }
    engine::ads::MediationSdk& sdk() { return world_->services().get<engine::ads::MediationSdk>(); }
    static engine::Color at(const engine::Image& image, float fx, float fy) {
        return image.pixel(int(fx * float(image.width)), int(fy * float(image.height)));
    }
    static float difference(engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    /// A finger's tap on the middle of `button`, and eight frames for what it starts.
    void tap(const engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        world_->services().get<engine::ui::UiService>().updateLayout();
        const auto* rect = button->gameObject().getComponent<engine::ui::RectTransform>();
        world_->services().get<engine::InputService>().synthetic().tap(rect->screenCenter());
        frames(8);
    }
    /// Where `o` is drawn, in fractions of the screen.
    engine::Vec2 centreOf(const engine::GameObject& o) {
        world_->services().get<engine::ui::UiService>().updateLayout();
        const engine::Vec2 c = o.getComponent<engine::ui::RectTransform>()->screenCenter();
        return {c.x / 540.0f, c.y / 1170.0f};
    }

    std::unique_ptr<engine::World> world_;
    engine::ContentLibrary* content_ = nullptr;
    std::unique_ptr<engine::WindowRunner> window_;
};

} // namespace kelvora_test
