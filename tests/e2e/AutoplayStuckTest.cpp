// The bot gives up an attempt that makes no progress, so that no automated run can hang.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/GameModule.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/Game.h"
#include "game/core/KVBehaviour.h"
#include "kitbase/KitbaseModule.h"

namespace {

/// Stops the game clock as soon as an attempt is being played, as a modal that never closes would.
class FreezeWhenPlaying : public engine::Component {
    ENGINE_COMPONENT(FreezeWhenPlaying)
protected:
    void onUpdate() override {
        const Kelvora::Game* g = Kelvora::KVBehaviour::game();
        if (g && g->state() == Kelvora::Game::States::Playing) world().clock().setTimeScale(0.0f);
    }
};
ENGINE_DEFINE_COMPONENT(FreezeWhenPlaying, engine::Component, "FreezeWhenPlaying") {}

/// The bot on a world built by `setUp`, stepped at 60 frames a second until the run is asked to stop
/// or `seconds` of frames have passed. Returns the report lines; `exitCode` gets the run's code.
std::vector<std::string> botOn(const std::function<void(engine::World&, engine::ContentLibrary&)>& setUp, double seconds,
                               int& exitCode) {
    Kelvora::KVBehaviour::ResetSlots();
    std::vector<std::string> lines;
    {
        engine::World world(engine::WorldDef{5});
        world.services().emplace<engine::Screen>();
        auto& content = world.services().emplace<engine::ContentLibrary>(world, KELVORA_ASSET_DIR);
        world.services().emplace<engine::PreferenceStore>(":memory:", world.log());
        world.log().setMinimumLevel(engine::LogLevel::Error);
        Kelvora::installGameWorld(world, content);
        Kelvora::Kitbase::bootKitbase(world, content);
        setUp(world, content);
        auto& bot = world.createObject("AutoPlayer").addComponent<Kelvora::AutoPlayer>();
        bot.report = [&](const std::string& line) { lines.push_back(line); };
        for (int frame = 0; frame < int(seconds * 60) && !world.stopRequested(); ++frame) world.step(1.0 / 60.0);
        exitCode = world.stopRequested() ? world.exitCode() : -1;
        world.quit();
    }
    Kelvora::KVBehaviour::ResetSlots();
    return lines;
}

} // namespace

TEST(Autoplay, AnAttemptThatMakesNoProgressIsReportedStuckAndTheRunStopsWithAnError) {
    struct Case {
        const char* name;
        std::function<void(engine::World&, engine::ContentLibrary&)> setUp;
    };
    const std::vector<Case> cases = {
        // A main scene without children: no game at all, so nothing ever happens.
        {"empty scene", [](engine::World& w, engine::ContentLibrary&) { w.createObject("Main"); }},
        // The shipped game frozen once play has begun: taps land, but the game never moves on.
        {"frozen game",
         [](engine::World& w, engine::ContentLibrary& c) {
             c.loadScene("Scenes/Main");
             w.createObject("Freezer").addComponent<FreezeWhenPlaying>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int exitCode = 0;
        const auto lines = botOn(c.setUp, Kelvora::AutoPlayer::kStuckAfterSeconds + 60.0, exitCode);
        EXPECT_EQ(exitCode, Kelvora::AutoPlayer::kStuckExitCode) << "the run must end, and not with success";
        ASSERT_GE(lines.size(), 2u);
        EXPECT_NE(lines[lines.size() - 2].find("stuck: no kill, no hit and no step change for 120 game s"),
                  std::string::npos)
            << lines[lines.size() - 2];
        EXPECT_EQ(lines.back().rfind("autoplay: ", 0), 0u) << "then the totals: " << lines.back();
    }
}
