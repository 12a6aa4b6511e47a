#pragma once
// The shipped main scene on the shipped content, headless, in a screen of a chosen size, played
// through the input service the way a finger plays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdFaults.h"
#include "engine/ads/MediationSdk.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/SyntheticPointer.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"
#include "game/GameModule.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/player/Player.h"
#include "game/screens/BHero.h"
#include "game/screens/MenuGame.h"
#include "game/screens/MenuHome.h"
#include "game/units/Hero.h"
#include "kitbase/KitbaseModule.h"

namespace screens_test {

using Kelvora::Game;

/// Every hero a player can own, the starters first.
inline const std::vector<std::string> kAllHeroes = {"Rowan", "Wren", "Brock", "Vex", "Tarn", "Ozric", "Goldie"};

class MainSceneWorld : public ::testing::Test {
protected:
    void TearDown() override {
        world.reset();
        Kelvora::KVBehaviour::ResetSlots();
    }

    /// Boots the main scene in a `width` × `height` screen; `owned` heroes are unlocked in the save.
    void boot(int width = 540, int height = 1170, const std::vector<std::string>& owned = {}) {
        bootWith({width, height, "", {}});
        for (const std::string& nick : owned) Kelvora::KVBehaviour::dataManager()->UnlockHero(nick);
    }
    /// How a test starts the game: the screen, the advert SDK's faults (as --ads takes them) and what
    /// the save holds before the scene loads (stored names, e.g. "LEVEL1").
    struct BootSetup {
        int width = 540, height = 1170;
        std::string adFaults;
        std::function<void(engine::PreferenceStore&)> save;
    };
    void bootWith(const BootSetup& setup) {
        Kelvora::KVBehaviour::ResetSlots();
        world = std::make_unique<engine::World>(engine::WorldDef{1});
        world->services().emplace<engine::Screen>().resize(setup.width, setup.height);
        content = &world->services().emplace<engine::ContentLibrary>(*world, KELVORA_ASSET_DIR);
        auto& prefs = world->services().emplace<engine::PreferenceStore>(":memory:", world->log());
        world->log().setMinimumLevel(engine::LogLevel::Error);
        Kelvora::installGameWorld(*world, *content);
        if (!setup.adFaults.empty()) {
            std::string error;
            const auto faults = engine::ads::AdFaults::parse(setup.adFaults, error);
            ASSERT_TRUE(faults) << error;
            world->services().get<engine::ads::MediationSdk>().overrideFaults(*faults);
        }
        if (setup.save) setup.save(prefs);
        Kelvora::Kitbase::bootKitbase(*world, *content);
        content->loadScene("Scenes/Main");
        frames(2);
    }
    /// Boots, presses Play and waits until the attempt runs.
    void play(int width = 540, int height = 1170, const std::vector<std::string>& owned = {}) {
        boot(width, height, owned);
        tap(game().menuHome->bPlay.get());
        frames(8);
        ASSERT_EQ(game().state(), Game::States::Playing);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world->step(1.0 / 60.0);
    }
    engine::SyntheticPointer& finger() { return world->services().get<engine::InputService>().synthetic(); }
    Game& game() { return *Kelvora::KVBehaviour::game(); }
    Kelvora::MenuGame& menu() { return *game().menuGame; }
    Kelvora::Player& player() { return *Kelvora::KVBehaviour::player(); }
    const engine::Screen& screen() { return world->services().get<engine::Screen>(); }

    /// Lays the UI out now (a headless world refreshes it only every few frames).
    void layout() { world->services().get<engine::ui::UiService>().updateLayout(); }
    engine::PixelRect bounds(const engine::GameObject& o) {
        layout();
        const auto* rect = o.getComponent<engine::ui::RectTransform>();
        EXPECT_NE(rect, nullptr) << o.hierarchyPath();
        return rect ? rect->screenBounds() : engine::PixelRect{};
    }
    engine::Vec2 center(const engine::GameObject& o) {
        layout();
        return o.getComponent<engine::ui::RectTransform>()->screenCenter();
    }
    void tap(const engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        finger().tap(center(button->gameObject()));
        frames(8);
    }

    /// Deployment buttons shown now, in hierarchy order.
    std::vector<Kelvora::BHero*> shownButtons() {
        std::vector<Kelvora::BHero*> out;
        for (auto& b : menu().bHeroes)
            if (b && b->gameObject().activeInHierarchy()) out.push_back(b.get());
        return out;
    }
    /// Taps the first `count` shown deployment buttons, one after another.
    void deploy(int count) {
        for (int i = 0; i < count; ++i) {
            const auto shown = shownButtons();
            ASSERT_FALSE(shown.empty()) << "no deployment button left";
            const std::size_t before = player().heroes.size();
            tap(shown.front()->bSelect.get());
            ASSERT_EQ(player().heroes.size(), before + 1) << "the tap deployed a hero";
        }
    }

    std::unique_ptr<engine::World> world;
    engine::ContentLibrary* content = nullptr;
};

inline bool overlap(const engine::PixelRect& a, const engine::PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

inline bool inside(const engine::PixelRect& inner, const engine::PixelRect& outer) {
    constexpr float slack = 0.5f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack && inner.y + inner.height <= outer.y + outer.height + slack;
}

inline std::string describe(const engine::PixelRect& r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.width)) + "x" +
           std::to_string(int(r.height)) + ")";
}

} // namespace screens_test
