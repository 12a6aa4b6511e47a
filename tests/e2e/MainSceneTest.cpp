/*
 * Boots the main scene in a headless world before each test and plays it from outside. Most steps
 * go in as taps and drags on the synthetic pointer, while a few call the game or a hero directly.
 * Results are read back from the game, menu and player objects after some frames have been
 * stepped, since a tap or drag has no effect until the world runs. The game and player are reached
 * through KVBehaviour's static slots, which is why those are emptied around every test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
#include "game/screens/MenuLose.h"
#include "game/screens/MenuWin.h"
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
        // The slots are static and outlive a single test, so they are emptied before a new world
        // fills them. The services then go in before the game and Kitbase are installed, and the
        // scene loads last, when everything it may look up is in place.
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
        // The world goes first, so whatever runs while its objects are destroyed still finds the
        // slots as the test left them.
        world.reset();
        Kelvora::KVBehaviour::ResetSlots();
    }
    void frames(int n) {
        // A fixed step keeps runs repeatable: frames(5) is 5/60 s, about 83 ms of game time,
        // however fast the machine is.
        for (int i = 0; i < n; ++i) world->step(1.0 / 60.0);
    }
    engine::SyntheticPointer& finger() { return world->services().get<engine::InputService>().synthetic(); }
    // Dereferences the slot without a check, so it may be called only once the scene has loaded.
    Game& game() { return *Kelvora::KVBehaviour::game(); }

    std::unique_ptr<engine::World> world;
    engine::ContentLibrary* content = nullptr;
};


} // namespace

namespace {

TEST_F(MainScene, StartsHomeOverTheFirstMapAndPlaysAfterATapOnPlay) {
    ASSERT_EQ(game().state(), Game::States::Home);
    // ASSERT rather than EXPECT, because the next line dereferences the map.
    ASSERT_NE(game().map(), nullptr);
    EXPECT_EQ(game().map()->gameObject().name(), "Map0");
    const auto* play = game().menuHome->bPlay.get();
    ASSERT_NE(play, nullptr);
    // The tap aims at the button's laid-out centre, so the test covers the route from pointer to
    // button to game state and not just the state change.
    finger().tap(play->gameObject().getComponent<engine::ui::RectTransform>()->screenCenter());
    frames(5);
    EXPECT_EQ(game().state(), Game::States::Playing);
    bool started = false;
    // Other events may be logged around the start, so all the recent lines are searched and one
    // match is enough.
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
    // Both drags start from the middle of the screen, whatever its size.
    const engine::Vec2 from{screen.width * 0.5f, screen.height * 0.5f};
    finger().drag(from, from + engine::Vec2(120, 0), 8);
    frames(14);
    // Euler yaw can wrap at 360, so the angles are not simply subtracted: a turn from 358 to 8
    // degrees would come out as -350 and fail.
    EXPECT_GT(engine::deltaAngle(yawBefore, avatar.localEulerAngles().y), 5.0f) << "dragging right turns right";
    EXPECT_GT(engine::distance(player._pointerPos(), aimBefore), 0.5f) << "the aim point moved";

    // Screen y grows downwards, so a negative offset is an upward drag.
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
    // The menu holds its hero buttons in a list where some may be inactive; only the active ones
    // are collected, in list order.
    for (auto& b : menu.bHeroes)
        if (b->gameObject().activeSelf()) shown.push_back(b.get());
    // Must stop the test on failure, since shown[0] and shown[1] are indexed below.
    ASSERT_EQ(shown.size(), 2u) << "the two starting heroes";
    EXPECT_FALSE(menu.bRefillReward->gameObject().activeSelf());

    finger().tap(center(shown[0]->bSelect.get()));
    frames(8);
    ASSERT_EQ(player.heroes.size(), 1u);
    EXPECT_FALSE(shown[0]->gameObject().activeSelf()) << "a used button hides";
    // The hero is killed directly instead of in a fight, so the moment of death is exact. One
    // button is still up here, which is the case where the refill must stay hidden.
    player.heroes[0]->Die();
    frames(2);
    EXPECT_FALSE(menu.bRefillReward->gameObject().activeSelf()) << "a button is still left: no refill";

    finger().tap(center(shown[1]->bSelect.get()));
    frames(8);
    // The count is 1 again and not 2, so the dead hero has left the list and heroes[0] is the one
    // just deployed.
    ASSERT_EQ(player.heroes.size(), 1u);
    player.heroes[0]->Die();
    frames(2);
    EXPECT_TRUE(menu.bRefillReward->gameObject().activeSelf()) << "the last hero died with no button left";
    finger().tap(center(menu.bRefillReward.get()));
    frames(8);
    EXPECT_FALSE(shown[0]->gameObject().activeSelf()) << "no advert to watch: the refill grants nothing";
}

} // namespace

namespace {

TEST_F(MainScene, EachStateShowsExactlyItsOwnScreen) {
    Game& g = game();
    ASSERT_TRUE(g.menuHome && g.menuGame && g.menuLose && g.menuWin) << "the scene wires all four screens";
    const std::pair<const char*, engine::GameObject*> screens[] = {
        {"home", &g.menuHome->gameObject()},
        {"in-game", &g.menuGame->gameObject()},
        {"lose", &g.menuLose->gameObject()},
        {"win", &g.menuWin->gameObject()},
    };
    // Returns the visible screens in table order. Comparing the whole list catches a second screen
    // left open as well as a missing one, and activeInHierarchy also notices a hidden parent.
    auto shown = [&] {
        std::vector<std::string> out;
        for (const auto& [name, object] : screens)
            if (object->activeInHierarchy()) out.emplace_back(name);
        return out;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(shown(), Names{"home"}) << "after the first frame";
    struct Step {
        const char* what;
        std::function<void()> act;
        Game::States state;
        const char* screen;
    };
    // The steps run in order on one game, each starting from the state the one before left. The
    // last changes state twice with no frame between: Home must win and the in-game screen must
    // not stay up.
    const Step steps[] = {
        {"play", [&] { g.setState(Game::States::Playing); }, Game::States::Playing, "in-game"},
        {"win", [&] { g.Win(); }, Game::States::Win, "win"},
        {"next", [&] { g.setState(Game::States::Home); }, Game::States::Home, "home"},
        {"play again", [&] { g.setState(Game::States::Playing); }, Game::States::Playing, "in-game"},
        {"lose", [&] { g.Lose(); }, Game::States::Lose, "lose"},
        {"retry", [&] { g.setState(Game::States::Home); }, Game::States::Home, "home"},
        {"play and go back home", [&] { g.setState(Game::States::Playing); g.setState(Game::States::Home); },
         Game::States::Home, "home"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        frames(3);
        EXPECT_EQ(g.state(), s.state);
        EXPECT_EQ(shown(), Names{s.screen});
    }
}

} // namespace
