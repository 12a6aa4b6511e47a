// The area blow: who is in range at which power level, the damage (optionally by distance, with its
// floor), the knock-back and effects, the snapshot of the step's list, and the boss's copy.
#include "PowerFixture.h"

#include "game/powers/ZoneAttack.h"

using namespace kelvora_test;
using engine::Vec3;

namespace {

class ZoneAttackPower : public PowerFixture {
protected:
    void SetUp() override {
        PowerFixture::SetUp();
        clearStep();
        fxTemplate("Fx/Ring");
        fxTemplate("Fx/HitA");
        fxTemplate("Fx/HitB");
    }

    /// Fires a zone attack from a hero at the origin with force 2 (level 5: its level-scaled force is
    /// higher, and must not be used) as button power 0 at `level`.
    Kelvora::ZoneAttack& blow(const std::string& fields, int level = 1) {
        hero = &heroAt({0, 0, 0});
        hero->force = 2.0f;
        data().SetHeroLevel("Ace", 5);
        data().SetPowerLevel("Ace", 0, level);
        return fire<Kelvora::ZoneAttack>(*hero, "Powers/Zone" + std::to_string(++n_), // a template loads once per path
                                         R"({"components": [{"type": "ZoneAttack", "focusHero": true)" + fields + "}]}");
    }

    Kelvora::Hero* hero = nullptr;
    int n_ = 0;
};

TEST_F(ZoneAttackPower, AtLevelTwoTheRangeIsFourAUnitAtFourIsHitAndOneAtFourPointZeroOneIsNot) {
    struct Case {
        float distance;
        bool hit;
    };
    const Case cases[] = {{4.0f, true}, {4.01f, false}, {3.99f, true}, {0.0f, true}};
    const Vec3 directions[] = {{1, 0, 0}, {0, 0, -1}, {0, 0.6f, 0.8f}, {-1, 0, 0}}; // the distance is 3-D
    std::vector<Kelvora::Enemy*> foes;
    for (std::size_t i = 0; i < std::size(cases); ++i) foes.push_back(&enemyAt(directions[i] * cases[i].distance, 100.0f));
    blow("", 2);
    for (std::size_t i = 0; i < foes.size(); ++i)
        EXPECT_EQ(foes[i]->currentHP() < 100.0f, cases[i].hit) << "at " << cases[i].distance;
}

TEST_F(ZoneAttackPower, DamageIsTheOwnersBaseForceTimesTheLevelledMultiplierDividedByDistanceWhenAskedWithAFloor) {
    struct Case {
        bool perDistance;
        float distance;
        float damage; // force 2 × multiplier (5 + 2 × (3 − 1) = 9) = 18 at level 3
    };
    const Case cases[] = {
        {false, 2.0f, 18.0f}, {false, 0.0f, 18.0f},
        {true, 2.0f, 9.0f},   {true, 1.0f, 18.0f},  {true, 0.5f, 36.0f}, // half, the same, twice
        {true, 0.25f, 36.0f}, {true, 0.0f, 36.0f},                        // never divided by less than 0.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.perDistance ? "per distance" : "flat") + " at " + std::to_string(c.distance));
        clearStep();
        auto& foe = enemyAt({c.distance, 0, 0}, 1000.0f);
        blow(std::string(R"(, "range": 5, "dmgPerDistance": )") + (c.perDistance ? "true" : "false"), 3);
        EXPECT_FLOAT_EQ(1000.0f - foe.currentHP(), c.damage);
        EXPECT_TRUE(std::isfinite(foe.currentHP()));
    }
}

TEST_F(ZoneAttackPower, WithoutFocusHeroItOnlyEndsTheOwnersAttack) {
    auto& foe = enemyAt({1, 0, 0}, 100.0f);
    hero = &heroAt({0, 0, 0});
    fire<Kelvora::ZoneAttack>(*hero, "Powers/Zone", R"({"components": [{"type": "ZoneAttack", "fxZone": "Fx/Ring"}]})");
    run(kFrame);
    EXPECT_EQ(foe.currentHP(), 100.0f);
    EXPECT_EQ(countUnderMap("Ring"), 0);
}

TEST_F(ZoneAttackPower, UnitsKilledByTheBlowLeaveTheStepWithoutTheNextOneBeingSkipped) {
    auto& a = enemyAt({1, 0, 0}, 1.0f, "A");
    auto& b = enemyAt({2, 0, 0}, 1.0f, "B");
    auto& c = enemyAt({0, 0, 2}, 1.0f, "C");
    auto& far = enemyAt({0, 0, 9}, 1.0f, "Far");
    blow("");
    EXPECT_TRUE(a.isDead());
    EXPECT_TRUE(b.isDead());
    EXPECT_TRUE(c.isDead());
    EXPECT_FALSE(far.isDead());
    ASSERT_EQ(step().enemies.size(), 1u);
    EXPECT_EQ(step().enemies[0].get(), &far);
}

TEST_F(ZoneAttackPower, TheGroundEffectIsScaledAndGoesAfterTwoSecondsAndEachUnitHitGetsOneHitEffect) {
    enemyAt({1, 0, 0}, 100.0f);
    enemyAt({0, 0, 1.5f}, 100.0f);
    enemyAt({0, 0, 8}, 100.0f); // out of range: no hit effect
    blow(R"(, "fxZone": "Fx/Ring", "zoneScale": 2.5, "fxHits": ["Fx/HitA", "Fx/HitB"])");
    ASSERT_EQ(countUnderMap("Ring"), 1);
    engine::GameObject* ring = map().gameObject().findChild("Ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->transform().localScale(), Vec3(2.5f));
    EXPECT_EQ(ring->transform().position(), hero->transform().position());
    EXPECT_EQ(countUnderMap("HitA") + countUnderMap("HitB"), 2);
    run(2.0 + 2 * kFrame);
    EXPECT_EQ(countUnderMap("Ring"), 0);
    EXPECT_EQ(countUnderMap("HitA") + countUnderMap("HitB"), 0);
}

TEST_F(ZoneAttackPower, AnEmptyStepShowsOnlyTheGroundEffectAndEmptyEffectsShowNothing) {
    blow(R"(, "fxZone": "Fx/Ring")");
    EXPECT_EQ(countUnderMap("Ring"), 1);
    auto& foe = enemyAt({1, 0, 0}, 100.0f);
    blow(""); // neither effect authored: the hit lands all the same
    EXPECT_LT(foe.currentHP(), 100.0f);
}

TEST_F(ZoneAttackPower, TheBossesCopyStrikesTheStepsEnemiesTooButNeverItsCaster) {
    auto& foe = enemyAt({1, 0, 0}, 100.0f);
    auto& boss = bossAt({0, 0, 0}); // listed in the step like the boss, at distance 0 from its own blow
    auto& nearHero = heroAt({0, 0, 1});
    const float bossHP = boss.currentHP();
    fireDark<Kelvora::ZoneAttack>(boss, "Powers/Zone",
                                  R"({"components": [{"type": "ZoneAttack", "focusHero": true, "dmgPerDistance": true}]})");
    EXPECT_LT(foe.currentHP(), 100.0f);
    EXPECT_EQ(nearHero.currentHP(), nearHero.maxHP()) << "the blow has no hero-side list";
    EXPECT_EQ(boss.currentHP(), bossHP) << "the caster stands at the centre of its own blow and is not struck";
}

} // namespace
