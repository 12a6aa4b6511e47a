// The stun power: its levelled duration, who it freezes (closest, random, the whole current step) on
// either side, stacking, and its owner left fighting.
#include "PowerFixture.h"

#include "game/powers/Stun.h"

using namespace kelvora_test;
using engine::Vec3;

namespace {

class StunPower : public PowerFixture {
protected:
    void SetUp() override {
        PowerFixture::SetUp();
        clearStep();
        fxTemplate("Fx/Stars");
    }

    Kelvora::Stun& stun(Kelvora::Hero& from, const std::string& fields, int level = 1) {
        data().SetPowerLevel(from.nickName, 0, level);
        return fire<Kelvora::Stun>(from, "Powers/Stun" + std::to_string(++n_),
                                   R"({"components": [{"type": "Stun", "fxStun": "Fx/Stars")" + fields + "}]}");
    }

    /// Whether each unit is held by a stun, in order.
    static std::vector<bool> held(const std::vector<Kelvora::UnitCharacter*>& units) {
        std::vector<bool> out;
        for (const auto* u : units) out.push_back(u->stunsApplied() > 0);
        return out;
    }

    int n_ = 0;
};

TEST_F(StunPower, AtLevelThreeItHoldsForEightSecondsWithItsEffectOnTheUnit) {
    auto& foe = enemyAt({0, 0, 3});
    auto& hero = heroAt({0, 0, 0});
    hero.isActive = true;
    Kelvora::Stun& s = stun(hero, "", 3);
    EXPECT_FLOAT_EQ(s.currentDuration(), 8.0f);
    EXPECT_EQ(foe.stunsApplied(), 1);
    EXPECT_NE(foe.gameObject().findChild("Stars"), nullptr) << "the effect rides on the unit";
    EXPECT_TRUE(hero.isActive) << "the owner keeps fighting";
    run(8.0 - 2 * kFrame);
    EXPECT_EQ(foe.stunsApplied(), 1);
    run(3 * kFrame);
    EXPECT_EQ(foe.stunsApplied(), 0);
    EXPECT_EQ(foe.gameObject().findChild("Stars"), nullptr);
}

TEST_F(StunPower, TheTargetsAreTheClosestOrRandomOrEveryEnemyOfTheCurrentStepOnly) {
    struct Case {
        const char* fields;
        int heldCount;              // how many of the four near units end up held
        std::vector<bool> pattern;  // when the choice is not random: which ones
    };
    const Case cases[] = {
        {R"(, "nbOfTargets": 1)", 1, {true, false, false, false}},
        {R"(, "nbOfTargets": 2)", 2, {true, true, false, false}},
        {R"(, "nbOfTargets": 9)", 4, {true, true, true, true}}, // fewer units than asked: all of them
        {R"(, "nbOfTargets": -1)", 4, {true, true, true, true}},
        {R"(, "nbOfTargets": 2, "randomTargets": true)", 2, {}},
        {R"(, "nbOfTargets": 0)", 0, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        clearStep();
        std::vector<Kelvora::UnitCharacter*> foes;
        for (float d : {2.0f, 3.0f, 4.0f, 5.0f}) foes.push_back(&enemyAt({d, 0, 0}));
        // An enemy of the next step, right beside the hero, is not part of the current step.
        engine::GameObject& later = *map().steps[1]->gameObject().findChild("Foe");
        auto* laterFoe = later.getComponent<Kelvora::Enemy>();
        laterFoe->transform().setPosition({0.5f, 0, 0});
        auto& hero = heroAt({0, 0, 0});
        stun(hero, c.fields);
        const auto got = held(foes);
        EXPECT_EQ(std::count(got.begin(), got.end(), true), c.heldCount);
        if (!c.pattern.empty()) {
            EXPECT_EQ(got, c.pattern);
        }
        EXPECT_EQ(laterFoe->stunsApplied(), 0) << "later steps are left alone";
        EXPECT_EQ(hero.stunsApplied(), 0);
    }
}

TEST_F(StunPower, ASecondStunOnAFrozenUnitKeepsItUntilTheLaterOneRunsOut) {
    auto& foe = enemyAt({0, 0, 3});
    auto& hero = heroAt({0, 0, 0});
    stun(hero, "", 1); // 4 s
    run(2.0);
    stun(hero, "", 1); // 4 s more from now: until 6 s
    EXPECT_EQ(foe.stunsApplied(), 2);
    run(2.1);
    EXPECT_EQ(foe.stunsApplied(), 1) << "still frozen after the first ran out";
    run(2.0);
    EXPECT_EQ(foe.stunsApplied(), 0);
    EXPECT_TRUE(foe.isActive) << "released once the later one ran out";
}

TEST_F(StunPower, TheBossesCopyFreezesHeroesUnlessItTakesTheWholeStepWhichSparesTheBossItself) {
    auto& minion = enemyAt({0, 0, 1});
    auto& boss = bossAt({0, 0, 0});
    auto& nearHero = heroAt({0, 0, 2}, "Near");
    auto& farHero = heroAt({0, 0, 6}, "Far");
    fireDark<Kelvora::Stun>(boss, "Powers/DarkOne", R"({"components": [{"type": "Stun"}]})");
    EXPECT_EQ(held({&nearHero, &farHero, &minion, &boss}), (std::vector<bool>{true, false, false, false}));
    run(5.0);
    fireDark<Kelvora::Stun>(boss, "Powers/DarkAll", R"({"components": [{"type": "Stun", "nbOfTargets": -1}]})");
    EXPECT_EQ(held({&nearHero, &farHero, &minion, &boss}), (std::vector<bool>{false, false, true, false}));
}

} // namespace
