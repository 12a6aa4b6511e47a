/*
 * Checks what grows over a playthrough: hero experience and levels, power levels and ownership,
 * the total level, and enemy force. The tests seed the data manager, keyed by hero nickname, or
 * the saved preferences, then act through the units and read the result back. The unit and the
 * store must agree, since a level set in the store decides the threshold the hero's next
 * experience write is measured against.
 */
#include "UnitFixture.h"

#include "game/powers/Power.h"
#include "game/units/HeroManager.h"

using namespace kelvora_test;

namespace {

class Progression : public UnitFixture {};

TEST_F(Progression, ExperienceLevelsUpOnceAWriteAndKeepsTheRest) {
    auto& h = heroAt({0, 0, 2});
    std::vector<std::pair<bool, int>> notices;
    const engine::Connection gained = h.OnGainExp.connect([&](bool up, int added) { notices.emplace_back(up, added); });
    struct Case {
        int gain;
        int level, exp;
        bool levelUp;
    };
    // Seeds the store under the nickname heroAt gives by default, so the first write below starts
    // from 7.
    data().SetHeroExp("Ace", 7);
    const Case cases[] = {
        {5, 2, 2, true},    // 7 + 5 >= 10
        {-2, 2, 0, false},  // back to 0 at level 2 (threshold 25)
        {100, 3, 75, true}, // one level-up per write, the rest stays stored
        {5, 4, 40, true},   // 80 >= 40
        {5, 4, 45, false},  // 45 < 55
    };
    // The rows build on one another and cannot be reordered: 7 + 5 = 12 passes 10 and leaves 2,
    // then 2 - 2 = 0, then 100 - 25 = 75, then 80 - 40 = 40, then 45.
    for (const auto& c : cases) {
        h.setCurrentExp(h.currentExp() + c.gain);
        EXPECT_EQ(h.level(), c.level) << "gain " << c.gain;
        EXPECT_EQ(h.currentExp(), c.exp) << "gain " << c.gain;
        // The notice carries the amount written, negative ones included, not what remains after
        // the level-up.
        EXPECT_EQ(notices.back(), std::make_pair(c.levelUp, c.gain)) << "gain " << c.gain;
    }
}

TEST_F(Progression, EveryHeroOnTheMapGainsFromKillsDoubledInTraining) {
    auto& a = heroAt({0, 0, 2}, "Ace");
    auto& b = heroAt({2, 0, 2}, "Bo");
    run(1.0 / 60.0); // first frames: the heroes subscribe to kills
    b.Die();         // a dead hero of this map still gains
    Kelvora::Enemy::OnDieEnemy.invoke(5);
    EXPECT_EQ(a.currentExp(), 5);
    EXPECT_EQ(b.currentExp(), 5);
    game().isTrainingMode = true;
    Kelvora::Enemy::OnDieEnemy.invoke(2);
    // 5 from the first kill plus 2 x 2 for the training kill.
    EXPECT_EQ(a.currentExp(), 9);
}

TEST_F(Progression, LevelUpsSetThePowerLevelsAndUnlockTheFirstTwoPowers) {
    auto& h = heroAt({0, 0, 2});
    h.powers.resize(3); // three slots; the templates themselves do not matter here
    // The rows fit one power level plus one more per 5, 10 and 15 hero levels for slots 0, 1 and
    // 2: level 15 gives 1 + 3, 1 + 1 and 1 + 1.
    const std::tuple<int, int, int, int> table[] = {
        // reached level, slot 0, slot 1, slot 2
        {2, 1, 1, 1}, {4, 1, 1, 1}, {5, 2, 1, 1}, {9, 2, 1, 1}, {10, 3, 2, 1}, {15, 4, 2, 2}, {20, 5, 3, 2}};
    for (const auto& [level, s0, s1, s2] : table) {
        // Starting one level below the row lets a single write reach it, as a write gives at most
        // one level-up.
        data().SetHeroLevel("Ace", level - 1);
        h.setCurrentExp(h.currentMaxExp()); // exactly the threshold: one level-up
        ASSERT_EQ(h.level(), level);
        EXPECT_EQ(data().GetPowerLevel("Ace", 0), s0) << "level " << level;
        EXPECT_EQ(data().GetPowerLevel("Ace", 1), s1) << "level " << level;
        EXPECT_EQ(data().GetPowerLevel("Ace", 2), s2) << "level " << level;
    }
    EXPECT_FALSE(data().CheckOwnedPower("Ace", 2)) << "a third slot is never unlocked by levelling";
    data().SetHeroLevel("Zed", 2);
    auto& z = heroAt({4, 0, 2}, "Zed");
    z.powers.resize(2);
    z.setCurrentExp(z.currentMaxExp());
    EXPECT_TRUE(data().CheckOwnedPower("Zed", 0)) << "reaching level 3 owns slot 0";
    data().SetHeroLevel("Zed", 6);
    z.setCurrentExp(z.currentMaxExp());
    EXPECT_TRUE(data().CheckOwnedPower("Zed", 1)) << "reaching level 7 owns slot 1";
}

TEST_F(Progression, TheTotalLevelCountsOwnedHeroesOnly) {
    auto& registry = world_->createObject("Registry").addComponent<Kelvora::HeroManager>();
    auto& a = heroAt({0, 0, 2}, "Ace");
    auto& b = heroAt({1, 0, 2}, "Bo");
    auto& c = heroAt({2, 0, 2}, "Cy");
    registry.heroes = {&a, &b, &c};
    data().SetHeroLevel("Ace", 3);
    data().SetHeroLevel("Bo", 1);
    data().SetHeroLevel("Cy", 5);
    data().UnlockHero("Ace");
    data().UnlockHero("Bo");
    // 3 + 1: Cy's 5 is left out because he was not unlocked.
    EXPECT_EQ(registry.GetTotalLevel(), 4);
}

TEST_F(Progression, EnemyForceRisesWithTheLevelAndFallsWithLosses) {
    auto& e = enemyAt({0, 0, 10});
    game().enemyLevelUpEveryLevelNumber = 3;
    // Three levels add 0.2 and a loss takes one such step back, with 1.0 as the floor: level 7 has
    // two steps, so one loss leaves 1.2 and five losses still give 1.0.
    const std::tuple<int, int, float> table[] = {{1, 0, 1.0f}, {4, 0, 1.2f}, {7, 0, 1.4f}, {7, 1, 1.2f}, {7, 5, 1.0f}};
    for (const auto& [level, losses, force] : table) {
        prefs_->setInt("LEVEL1", level);
        prefs_->setInt("LOSE1", losses);
        EXPECT_NEAR(e.currentForce(), force, 1e-5f) << "level " << level << ", " << losses << " losses";
    }
}

} // namespace
