// The bot at home and on the result screens of the shipped game: it takes the free training when it is
// offered, pays for one now and then, browses every hero once, watches the money advert, and reads
// the recap: each attempt's line ends with the rows the result screen listed.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "ShippedGame.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/Game.h"
#include "game/screens/Display3DModelInUI.h"
#include "game/screens/HeroRecapUI.h"
#include "game/screens/MenuHeroUpgrade.h"
#include "game/screens/MenuHome.h"
#include "game/screens/MenuLose.h"
#include "game/screens/MenuWin.h"

namespace {

using Kelvora::Game;

TEST(BotAtHome, TrainsFreeThenNowAndThenBrowsesOnceWatchesTheMoneyAdvertAndReadsTheRecap) {
    // Past the levels without training, with money for paid ones; adverts that load at once and last 1 s.
    e2e_test::ShippedGame shipped(5, "latency=0,countdown=1", [](engine::PreferenceStore& save) {
        save.setInt("LEVEL1", 4);
        save.setInt("MONEY1", 5000);
    });
    engine::World& world = shipped.world;
    engine::PreferenceStore& prefs = *shipped.prefs;
    world.step(1.0 / 60.0);
    Game& game = *Kelvora::KVBehaviour::game();

    auto& bot = world.createObject("AutoPlayer").addComponent<Kelvora::AutoPlayer>();
    bot.attempts = 6;
    std::vector<std::string> lines;
    bot.report = [&](const std::string& line) { lines.push_back(line); };
    int browsed = 0;
    const engine::Connection browse = game.menuHome->menuHeroUpgrade->onIndexChange.connect([&](int) { ++browsed; });
    std::vector<bool> trainingRuns;     // per attempt: played in training
    std::vector<std::size_t> recapRows; // per result screen: rows listed when it was left
    int moneyAdverts = 0;
    Game::States last = game.state();
    int lastMoney = prefs.getInt("MONEY1");
    for (int f = 0; f < 60000 && !world.stopRequested(); ++f) {
        world.step(1.0 / 60.0);
        const Game::States now = game.state();
        if (now == Game::States::Home && last == Game::States::Home && prefs.getInt("MONEY1") > lastMoney) ++moneyAdverts;
        if (now != last && now == Game::States::Playing) trainingRuns.push_back(game.isTrainingMode);
        if (now == Game::States::Win || now == Game::States::Lose) {
            Kelvora::ResultScreen& screen = now == Game::States::Win ? static_cast<Kelvora::ResultScreen&>(*game.menuWin)
                                                                     : static_cast<Kelvora::ResultScreen&>(*game.menuLose);
            const Kelvora::HeroRecapUI& recap = *screen.heroRecapUI;
            const std::size_t rows = recap.gameObject().activeInHierarchy() ? recap.slots().size() : 0;
            if (recapRows.size() < trainingRuns.size()) recapRows.push_back(rows);
            else recapRows.back() = rows;
        }
        last = now;
        lastMoney = prefs.getInt("MONEY1");
    }
    ASSERT_EQ(lines.size(), 7u) << "six attempts and the totals";
    ASSERT_EQ(trainingRuns.size(), 6u);
    EXPECT_TRUE(trainingRuns[0]) << "the free training is taken when offered";
    EXPECT_TRUE(prefs.getInt("FREETRAINING1") == 1);
    int trainings = 0;
    for (bool t : trainingRuns) trainings += t ? 1 : 0;
    EXPECT_GE(trainings, 2) << "and a paid one now and then";
    EXPECT_LT(trainings, 6) << "but mostly levels";
    EXPECT_EQ(browsed, int(game.menuHome->menuHeroUpgrade->displayModel->heroes.size())) << "every hero once";
    EXPECT_GE(moneyAdverts, 1) << "the money advert paid at home";

    const std::regex attempt(R"(autoplay: level \d+ map Map\d+ (won|lost) in [0-9.]+ game s, money \d+, recap rows=(\d+))");
    for (std::size_t i = 0; i < 6; ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(lines[i], m, attempt)) << lines[i];
        EXPECT_EQ(std::stoul(m[2].str()), recapRows[i]) << lines[i];
    }
    bool someRows = false;
    for (std::size_t n : recapRows) someRows = someRows || n > 0;
    EXPECT_TRUE(someRows) << "heroes level up within six attempts";
}

} // namespace
