#pragma once
// The shipped game in a headless world: the main scene on the real content, a save in memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/ads/AdFaults.h"
#include "engine/ads/MediationSdk.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/GameModule.h"
#include "game/core/KVBehaviour.h"
#include "kitbase/KitbaseModule.h"

namespace e2e_test {

/// Boots the main scene with `seed`; `adFaults` (as --ads takes them) and `save` (stored names, e.g.
/// "LEVEL1") are applied before the scene loads. The game's class-wide slots are emptied before and
/// after.
class ShippedGame {
public:
    explicit ShippedGame(std::uint32_t seed, const std::string& adFaults = "",
                         const std::function<void(engine::PreferenceStore&)>& save = {})
        : world(engine::WorldDef{seed}) {
        Kelvora::KVBehaviour::ResetSlots();
        world.services().emplace<engine::Screen>();
        content = &world.services().emplace<engine::ContentLibrary>(world, KELVORA_ASSET_DIR);
        prefs = &world.services().emplace<engine::PreferenceStore>(":memory:", world.log());
        world.log().setMinimumLevel(engine::LogLevel::Error);
        Kelvora::installGameWorld(world, *content);
        if (!adFaults.empty()) {
            std::string error;
            const auto faults = engine::ads::AdFaults::parse(adFaults, error);
            EXPECT_TRUE(faults) << error;
            if (faults) world.services().get<engine::ads::MediationSdk>().overrideFaults(*faults);
        }
        if (save) save(*prefs);
        Kelvora::Kitbase::bootKitbase(world, *content);
        content->loadScene("Scenes/Main");
    }
    ~ShippedGame() {
        world.quit();
        Kelvora::KVBehaviour::ResetSlots();
    }
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 60.0);
    }

    engine::World world;
    engine::ContentLibrary* content = nullptr;
    engine::PreferenceStore* prefs = nullptr;
};

} // namespace e2e_test
