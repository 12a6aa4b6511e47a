#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputService.h"
#include "engine/input/SyntheticPointer.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/GameModule.h"
#include "game/core/Game.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/screens/BHero.h"
#include "game/screens/MenuGame.h"
#include "game/screens/MenuHome.h"
#include "game/units/Hero.h"
#include "game/world/Map.h"
#include "kitbase/KitbaseModule.h"
#include "kitbase/analytics/AnalyticsManager.h"
#include "kitbase/core/KVManager.h"

namespace {

using Kelvora::Game;

/// The shipped main scene on the shipped content, headless, played through the input service.
class MainScene : public ::testing::Test {
protected:
    void SetUp() override {
        Kelvora::KVBehaviour::ResetSlots();
        world = std::make_unique<engine::World>(engine::WorldDef{1});
        world->services().emplace<engine::Screen>();
        content = &world->services().emplace<engine::ContentLibrary>(*world, KELVORA_ASSET_DIR);
        world->services().emplace<engine::PreferenceStore>(":memory:", world->log());
        Kelvora::installGameWorld(*world, *content);
        Kelvora::Kitbase::bootKitbase(*world, *content);
        content->loadScene("Scenes/Main");
        frames(2);
    }
    void TearDown() override {
        world.reset();
        Kelvora::KVBehaviour::ResetSlots();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->step(1.0 / 60.0);
    }
    engine::SyntheticPointer& finger() { return world->services().get<engine::InputService>().synthetic(); }
    Game& game() { return *Kelvora::KVBehaviour::game(); }

    std::unique_ptr<engine::World> world;
    engine::ContentLibrary* content = nullptr;
};


} // namespace

namespace {

TEST_F(MainScene, StartsHomeOverTheFirstMapAndPlaysAfterATapOnPlay) {
    ASSERT_EQ(game().state(), Game::States::Home);
    ASSERT_NE(game().map(), nullptr);
    EXPECT_EQ(game().map()->gameObject().name(), "Map0");
    const auto* play = game().menuHome->bPlay.get();
    ASSERT_NE(play, nullptr);
    finger().tap(play->gameObject().getComponent<engine::ui::RectTransform>()->screenCenter());
    frames(5);
    EXPECT_EQ(game().state(), Game::States::Playing);
    bool started = false;
    for (const auto& line : Kelvora::Kitbase::KVManager::instance->analyticsManager->recentLines())
        started |= line.find(R"("event":"game_started","level":1)") != std::string::npos;
    EXPECT_TRUE(started) << "the framework root forwarded the start to analytics";
}

TEST_F(MainScene, DraggingTurnsTheViewAndTheMarkerFollowsTheGround) {
    const auto* play = game().menuHome->bPlay.get();
    finger().tap(play->gameObject().getComponent<engine::ui::RectTransform>()->screenCenter());
    frames(5);
    Kelvora::Player& player = *Kelvora::KVBehaviour::player();
    engine::Transform& avatar = player.Character()->transform();
    const float yawBefore = avatar.localEulerAngles().y;
    frames(3);
    EXPECT_TRUE(player.canSpawn) << "the start view looks at open ground";
    const engine::Vec3 aimBefore = player._pointerPos();

    const auto& screen = world->services().get<engine::Screen>();
    const engine::Vec2 from{screen.width * 0.5f, screen.height * 0.5f};
    finger().drag(from, from + engine::Vec2(120, 0), 8);
    frames(14);
    EXPECT_GT(engine::deltaAngle(yawBefore, avatar.localEulerAngles().y), 5.0f) << "dragging right turns right";
    EXPECT_GT(engine::distance(player._pointerPos(), aimBefore), 0.5f) << "the aim point moved";

    finger().drag(from, from + engine::Vec2(0, -2000), 10); // drag up: look at the sky
    frames(16);
    EXPECT_FALSE(player.canSpawn);
    EXPECT_FALSE(player.sphereGuizmo->activeSelf()) << "the marker hides when the aim leaves the ground";
}

} // namespace

namespace {

TEST_F(MainScene, DeployingUsesUpButtonsAndTheRefillComesOnlyWhenTheLastHeroDiesWithNoneLeft) {
    auto center = [](const engine::ui::Button* b) {
        return b->gameObject().getComponent<engine::ui::RectTransform>()->screenCenter();
    };
    finger().tap(center(game().menuHome->bPlay.get()));
    frames(8);
    ASSERT_EQ(game().state(), Game::States::Playing);
    Kelvora::Player& player = *Kelvora::KVBehaviour::player();
    Kelvora::MenuGame& menu = *game().menuGame;
    std::vector<Kelvora::BHero*> shown;
    for (auto& b : menu.bHeroes)
        if (b->gameObject().activeSelf()) shown.push_back(b.get());
    ASSERT_EQ(shown.size(), 2u) << "the two starting heroes";
    EXPECT_FALSE(menu.bRefillReward->gameObject().activeSelf());

    finger().tap(center(shown[0]->bSelect.get()));
    frames(8);
    ASSERT_EQ(player.heroes.size(), 1u);
    EXPECT_FALSE(shown[0]->gameObject().activeSelf()) << "a used button hides";
    player.heroes[0]->Die();
    frames(2);
    EXPECT_FALSE(menu.bRefillReward->gameObject().activeSelf()) << "a button is still left: no refill";

    finger().tap(center(shown[1]->bSelect.get()));
    frames(8);
    ASSERT_EQ(player.heroes.size(), 1u);
    player.heroes[0]->Die();
    frames(2);
    EXPECT_TRUE(menu.bRefillReward->gameObject().activeSelf()) << "the last hero died with no button left";
    finger().tap(center(menu.bRefillReward.get()));
    frames(8);
    EXPECT_FALSE(shown[0]->gameObject().activeSelf()) << "no advert to watch: the refill grants nothing";
}

} // namespace
