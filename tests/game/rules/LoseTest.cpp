// What losing an attempt does: the step's enemies stop where they are, the heroes die one every
// 0.1 s in deployment order, the loss is counted and the lose screen replaces the others; a loss
// outside play touches nothing.
#include "UnitFixture.h"

#include "game/screens/MenuHome.h"
#include "game/screens/MenuLose.h"
#include "game/screens/MenuWin.h"

using namespace kelvora_test;
using Kelvora::Game;

namespace {

class Losing : public UnitFixture {
protected:
    void SetUp() override {
        UnitFixture::SetUp();
        // Three screens with nothing on them: enough to see which one the game shows.
        game().menuHome = &screen<Kelvora::MenuHome>("MenuHome");
        game().menuLose = &screen<Kelvora::MenuLose>("MenuLose");
        game().menuWin = &screen<Kelvora::MenuWin>("MenuWin");
        for (float z : {10.0f, 12.0f}) {
            Kelvora::Enemy& e = enemyAt({0, 0, z}, 50.0f);
            e.Activate();
            enemies.push_back(&e);
        }
        for (const char* nick : {"Ace", "Bo", "Cy"}) heroes.push_back(&heroAt({0, 0, 2}, nick));
        run(0.1);
    }
    template <class Screen>
    Screen& screen(const std::string& name) {
        engine::GameObject& o = world_->createObject(name);
        o.setActive(false);
        screens[name] = &o;
        return o.addComponent<Screen>();
    }
    bool shown(const std::string& name) { return screens.at(name)->activeSelf(); }
    int deadHeroes() const {
        int n = 0;
        for (const Kelvora::Hero* h : heroes) n += h->isDead() ? 1 : 0;
        return n;
    }

    std::map<std::string, engine::GameObject*> screens;
    std::vector<Kelvora::Enemy*> enemies;
    std::vector<Kelvora::Hero*> heroes;
};

TEST_F(Losing, StopsTheStepsEnemiesRemovesTheHeroesOneByOneAndShowsTheLoseScreen) {
    ASSERT_TRUE(enemies[0]->isActive);
    ASSERT_TRUE(enemies[0]->agent()->enabled()) << "the enemies were on their way";
    game().Lose();

    EXPECT_EQ(game().state(), Game::States::Lose);
    for (const Kelvora::Enemy* e : enemies) {
        EXPECT_FALSE(e->isActive) << "an enemy that keeps going would strike again after the loss";
        EXPECT_FALSE(e->agent()->enabled());
        EXPECT_FALSE(e->isDead()) << "stopped, not killed";
    }
    EXPECT_TRUE(shown("MenuLose"));
    EXPECT_FALSE(shown("MenuHome"));
    EXPECT_FALSE(shown("MenuWin"));
    EXPECT_EQ(data().GetLose(), 1) << "the lose screen counts the loss";
    EXPECT_TRUE(game().previousLose);
    EXPECT_EQ(data().GetLevel(), 1) << "one loss does not advance the level";

    // The first hero at once, then one every 0.1 s, in deployment order.
    const int deadAt[] = {1, 2, 3, 3};
    for (int tenth = 0; tenth < 4; ++tenth) {
        SCOPED_TRACE(std::to_string(tenth) + " tenths of a second after the loss");
        EXPECT_EQ(deadHeroes(), deadAt[tenth]);
        EXPECT_EQ(player().heroes.size(), std::size_t(3 - deadAt[tenth]));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(heroes[std::size_t(i)]->isDead(), i < deadAt[tenth]) << heroes[std::size_t(i)]->nickName;
        run(0.1);
    }
    for (const Kelvora::Enemy* e : enemies) EXPECT_FALSE(e->isActive) << "nothing woke them since";
}

TEST_F(Losing, ALossOutsidePlayIsIgnoredAndKillsNoOne) {
    game().Win();
    ASSERT_EQ(game().state(), Game::States::Win);
    ASSERT_TRUE(shown("MenuWin"));
    game().Lose();
    run(0.3);
    EXPECT_EQ(game().state(), Game::States::Win);
    EXPECT_EQ(deadHeroes(), 0);
    EXPECT_EQ(player().heroes.size(), 3u);
    EXPECT_TRUE(enemies[0]->isActive) << "the enemies were not stopped either";
    EXPECT_TRUE(shown("MenuWin"));
    EXPECT_FALSE(shown("MenuLose"));
    EXPECT_EQ(data().GetLose(), 0);
}

} // namespace
