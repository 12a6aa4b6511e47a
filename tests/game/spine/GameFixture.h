#pragma once
// A small game world for tests: the real engine modules (headless), the framework root and a test
// scene written into a temporary content folder, so each test states the content it relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/GameModule.h"
#include "game/core/GameConstants.h"
#include "game/core/Game.h"
#include "game/core/KVBehaviour.h"
#include "kitbase/KitbaseModule.h"
#include "kitbase/core/KVManager.h"

namespace kelvora_test {

/// Content every game scene needs: the framework root and its configuration.
inline const std::map<std::string, std::string>& frameworkContent() {
    static const std::map<std::string, std::string> files = {
        {"Kitbase/KVManager", R"({"components": [{"type": "KVManager", "kvConfig": "Kitbase/KVConfig"}],
            "children": [{"name": "Analytics", "components": [{"type": "AnalyticsManager"}]},
                         {"name": "Ads", "components": [{"type": "AdsManager"}]}]})"},
        {"Kitbase/KVConfig", R"({"IsTestBuild": true})"},
        // Every step needs an enemy to be clearable; this one stands far off and never reaches anyone.
        {"Units/Foe", R"({"components": [{"type": "Enemy", "isEnemy": true}, {"type": "NavMeshAgent"},
                                          {"type": "NavMeshObstacle"}, {"type": "Animator"}]})"},
    };
    return files;
}

/// A map template: `steps` steps in a row along +Z, 20 m apart, on a 200 m ground slab.
inline std::string mapJson(int steps, float jumpForce = 5.0f, float jumpTime = 1.0f) {
    std::string children = R"({"name": "Ground", "layer": )" + std::to_string(Kelvora::Layers::kGround) +
                           R"(, "position": [0, -0.5, 50],
        "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]})";
    for (int i = 0; i < steps; ++i) {
        const std::string name = "Step" + std::to_string(i);
        children += R"(, {"name": ")" + name + R"(", "components": [{"type": "Step", "startPos": "./)" + name +
                    R"(/Start", "jumpForce": )" + std::to_string(jumpForce) + R"(, "jumpTime": )" +
                    std::to_string(jumpTime) + R"(}], "children": [{"name": "Start", "position": [0, 0, )" +
                    std::to_string(i * 20) + R"(], "rotation": [0, )" + std::to_string(i * 30) +
                    R"(, 0]}, {"name": "Foe", "template": "Units/Foe", "position": [40, 0, )" + std::to_string(i * 20) + "]}]}";
    }
    return R"({"components": [{"type": "Map"}], "children": [)" + children + "]}";
}

/// The scene of the spine tests: game, progress store, catalogue, player with avatar and camera rig,
/// camera controller. Screens are left out unless a test adds them.
inline std::string sceneJson(int ignoreFirstMapRandom = 2) {
    return R"({"children": [
        {"name": "Services", "components": [{"type": "DataManager"},
            {"type": "ResourcesManager", "mapCount": "Maps/MapCount", "ignoreFirstMapRandom": )" +
           std::to_string(ignoreFirstMapRandom) + R"(}]},
        {"name": "Player", "components": [{"type": "Player", "playerCamera": "./Player/Character/Rig", "layerGround": )" +
           std::to_string(Kelvora::Layers::kAimMask) + R"(, "sphereGuizmo": "./Player/Marker"}],
         "children": [
            {"name": "Character", "components": [{"type": "Character"}],
             "children": [{"name": "Rig", "position": [0, 3, -4], "rotation": [20, 0, 0],
                           "components": [{"type": "Camera", "fieldOfView": 55}]}]},
            {"name": "Marker"}]},
        {"name": "Cam", "components": [{"type": "Cam", "kvCamera": "./Player/Character/Rig", "playerCamera": "./Player/Character/Rig"}]},
        {"name": "Game", "components": [{"type": "Game"}]}
    ]})";
}

class GameFixture : public ::testing::Test {
protected:
    /// Writes `files` (resource path → JSON) plus the framework's content into a fresh folder.
    void writeContent(const std::map<std::string, std::string>& files) {
        // A parameterised test's name holds a '/': kept, it would nest the folder and leave its parent behind.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        root_ = std::filesystem::temp_directory_path() / ("kelvora-game-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(root_);
        auto write = [&](const std::string& path, const std::string& json) {
            const auto file = root_ / (path + ".json");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << json;
        };
        for (const auto& [path, json] : frameworkContent()) write(path, json);
        for (const auto& [path, json] : files) write(path, json);
    }

    /// Ten two-step maps and their count, the usual catalogue.
    static std::map<std::string, std::string> tenMaps() {
        std::map<std::string, std::string> files{{"Maps/MapCount", R"({"numberMaps": 10})"}};
        for (int i = 0; i < 10; ++i) files["Maps/Map" + std::to_string(i)] = mapJson(2);
        return files;
    }

    /// Builds the world and loads `scene`; the first frame then runs the game's first-frame step.
    /// `beforeScene` runs once the game's modules are installed (e.g. to register a test component).
    void boot(const std::string& scene = "Scenes/Test", const std::function<void(engine::World&)>& beforeScene = {}) {
        Kelvora::KVBehaviour::ResetSlots();
        world_ = std::make_unique<engine::World>(engine::WorldDef{7});
        world_->services().emplace<engine::Screen>();
        content_ = &world_->services().emplace<engine::ContentLibrary>(*world_, root_.string());
        prefs_ = &world_->services().emplace<engine::PreferenceStore>(":memory:", world_->log());
        Kelvora::installGameWorld(*world_, *content_);
        Kelvora::Kitbase::bootKitbase(*world_, *content_);
        if (beforeScene) beforeScene(*world_);
        content_->loadScene(scene);
    }

    void TearDown() override {
        world_.reset();
        Kelvora::KVBehaviour::ResetSlots();
        std::filesystem::remove_all(root_);
    }

    /// Frames of 1/60 s until `seconds` of game time have passed.
    void run(double seconds) {
        const int frames = int(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) world_->step(1.0 / 60.0);
    }

    Kelvora::Game& game() { return *Kelvora::KVBehaviour::game(); }

    std::filesystem::path root_;
    std::unique_ptr<engine::World> world_;
    engine::ContentLibrary* content_ = nullptr;
    engine::PreferenceStore* prefs_ = nullptr;
};

} // namespace kelvora_test
