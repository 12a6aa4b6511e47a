// The first level waits for a new player: one who presses play and then only looks at the screen for
// ten seconds has not lost, and can still win from there (the bot plays the rest through taps).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShippedGame.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/SyntheticPointer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/Game.h"
#include "game/player/Player.h"
#include "game/screens/MenuHome.h"
#include "game/world/Map.h"

namespace {

using Kelvora::Game;

TEST(FirstLevel, APlayerWhoWatchesForTenSecondsBeforeTouchingCanStillWin) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        e2e_test::ShippedGame shipped(seed);
        engine::World& world = shipped.world;
        const auto frames = [&](int n) { shipped.frames(n); };
        frames(2);
        Game& game = *Kelvora::KVBehaviour::game();
        ASSERT_EQ(game.map()->gameObject().name(), "Map0");

        world.services().get<engine::ui::UiService>().updateLayout();
        const auto* play = game.menuHome->bPlay->gameObject().getComponent<engine::ui::RectTransform>();
        world.services().get<engine::InputService>().synthetic().tap(play->screenCenter());
        frames(8);
        ASSERT_EQ(game.state(), Game::States::Playing);
        frames(10 * 60); // looking, not touching
        ASSERT_EQ(game.state(), Game::States::Playing) << "lost before the player touched the screen";
        EXPECT_TRUE(Kelvora::KVBehaviour::player()->deployedHeroes.empty());

        std::vector<std::string> lines;
        auto& bot = world.createObject("AutoPlayer").addComponent<Kelvora::AutoPlayer>();
        bot.attempts = 1;
        bot.report = [&](const std::string& line) { lines.push_back(line); };
        for (int f = 0; f < 20000 && !world.stopRequested(); ++f) world.step(1.0 / 60.0);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.front().find(" won in "), std::string::npos) << lines.front();
    }
}

} // namespace
