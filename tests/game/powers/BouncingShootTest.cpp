// The bouncing missile: its hit sequences for each hit count and target rule, its damage and stuns,
// the owner stopped for one second, the missile's end, the boss's copy and the template rule.
#include <map>

#include "PowerFixture.h"

#include "game/powers/BouncingShoot.h"

using namespace kelvora_test;
using engine::Vec3;

namespace {

// Fires the power from real templates at units set out in a line and checks what happens over
// simulated time. lineUp places enemies that record their hits in order, shoot writes a template,
// sets the power level and fires, and untilMissileGone advances the world until the flight is
// over. Timing checks bracket an event by a few frames on either side, because time moves in whole
// frames. Cases that loop must clear both the step and the recorded hits before each shot.
class BouncingShootPower : public PowerFixture {
protected:
    void SetUp() override {
        PowerFixture::SetUp();
        clearStep();
        // The effect and missile templates named in the fired JSON must exist before a shot is
        // loaded.
        fxTemplate("Fx/Ball");
        fxTemplate("Fx/Spark");
        fxTemplate("Fx/Daze");
    }

    /// Enemies A, B, C, … at z = 3, 5, 7, … in front of a hero at the origin, each recording its hits.
    void lineUp(int count, float hp) {
        for (int i = 0; i < count; ++i) {
            const std::string name(1, char('A' + i));
            auto& e = enemyAt({0, 0, 3.0f + 2.0f * float(i)}, hp, name);
            // The name is captured by value because the local ends with the iteration, while the
            // listener runs later, when the hit lands.
            listeners_.push_back(e.OnTakeDamage.connect([this, name] { hits.push_back(name); }));
        }
    }

    Kelvora::BouncingShoot& shoot(Kelvora::Hero& from, const std::string& fields, int level = 1) {
        // The level is set under the shooter's nickname before firing, so the shot starts with it
        // already in place. The extra fields are pasted in after fxHit, so they must begin with a
        // comma.
        data().SetPowerLevel(from.nickName, 0, level);
        // The counter gives each shot its own template path, Powers/Shot1, Powers/Shot2 and so on,
        // so a test can fire several with different fields.
        return fire<Kelvora::BouncingShoot>(from, "Powers/Shot" + std::to_string(++n_),
                                            R"({"components": [{"type": "BouncingShoot", "bouncingObject": "Fx/Ball",
                                                "slowness": 0.1, "fxHit": "Fx/Spark")" + fields + "}]}");
    }

    /// Runs until the missile is gone (at most `limit` s); true if it went.
    bool untilMissileGone(const Kelvora::BouncingShoot& s, double limit = 10.0) {
        const double end = now() + limit;
        // There is no missile until the throw at 0.5 s, so without this wait the loop would end at
        // once and report it gone. The result is also true if none ever flew, which is why callers
        // compare the hits as well.
        run(0.6); // past the throw
        while (now() < end && s.missile()) run(kFrame);
        return !s.missile();
    }

    std::vector<std::string> hits;
    std::vector<engine::Connection> listeners_;
    int n_ = 0;
};

TEST_F(BouncingShootPower, TheHitSequenceFollowsTheHitCountAndTheTargetRule) {
    struct Case {
        const char* fields;
        int enemies;
        float hp;
        std::vector<std::string> sequence;
    };
    // Enemies stand 2 m apart, so from B both A and C are equally near; the expected order goes
    // back to A unless touched targets are ignored. In the last case each enemy dies on its second
    // hit, so the flight ends after four.
    const Case cases[] = {
        {R"(, "nbOfTargets": 3)", 2, 10.0f, {"A", "B", "A"}},                           // only the last one avoided
        {R"(, "nbOfTargets": 3, "ignoreTouchedTargets": true)", 2, 10.0f, {"A", "B"}}, // then nobody is left
        {R"(, "nbOfTargets": -1)", 5, 10.0f, {"A", "B", "A", "B", "A"}},               // as many hits as enemies
        {R"(, "nbOfTargets": 0, "ignoreTouchedTargets": true)", 4, 10.0f, {"A", "B", "C", "D"}},
        {R"(, "nbOfTargets": 0)", 2, 2.0f, {"A", "B", "A", "B"}}, // without limit: until everyone is dead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        clearStep();
        hits.clear();
        lineUp(c.enemies, c.hp);
        auto& s = shoot(heroAt({0, 0, 0}), c.fields);
        ASSERT_TRUE(untilMissileGone(s));
        EXPECT_EQ(hits, c.sequence);
        // Repeated hits are listed again: A, B, A makes three entries, not two.
        EXPECT_EQ(s.touchedEnemies.size(), c.sequence.size());
    }
}

TEST_F(BouncingShootPower, RandomTargetsThatIgnoreTouchedOnesHitEachUnitOnce) {
    lineUp(3, 10.0f);
    auto& s = shoot(heroAt({0, 0, 0}), R"(, "randomTargets": true, "ignoreTouchedTargets": true)");
    ASSERT_TRUE(untilMissileGone(s));
    // The order is random, so the names are sorted before comparing. A unit hit twice would still
    // show as a repeated letter.
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ(hits, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(BouncingShootPower, EachHitIsTheOwnersForceTimesTheLevelledMultiplierAndTheMissileGoesAFifthOfASecondLater) {
    lineUp(1, 100.0f);
    auto& hero = heroAt({0, 0, 0});
    hero.force = 2.0f;
    data().SetHeroLevel("Ace", 7); // its level-scaled force is not the one powers use
    auto& s = shoot(hero, R"(, "nbOfTargets": 1)", 2);
    auto* foe = step().enemies[0].get();
    const double fired = now();
    ASSERT_TRUE(runUntil([&] { return !hits.empty(); }, 2.0));
    EXPECT_NEAR(now() - fired, 0.5 + 0.1, 3 * kFrame) << "thrown after actionDelay, one leg of slowness";
    EXPECT_FLOAT_EQ(foe->currentHP(), 100.0f - 3.0f) << "1.5 × force 2";
    EXPECT_EQ(countUnderMap("Spark"), 1) << "the hit effect";
    EXPECT_NE(s.missile(), nullptr);
    // Two frames short of 0.2 s the missile must still be there; three frames later, one past the
    // mark, it must be gone.
    run(0.2 - 2 * kFrame);
    EXPECT_NE(s.missile(), nullptr);
    run(3 * kFrame);
    EXPECT_EQ(s.missile(), nullptr);
}

TEST_F(BouncingShootPower, TheOwnerStopsAndCastsAndIsActivatedAgainOneSecondAfterwards) {
    lineUp(1, 100.0f);
    auto& hero = heroAt({0, 0, 0});
    engine::Animator& anim = animatorWithTriggers(hero.gameObject(), {"Special0"});
    // Activated first and asserted, since a hero that was already inactive would make the next
    // check pass for no reason.
    hero.Activate();
    ASSERT_TRUE(hero.isActive);
    shoot(hero, R"(, "nbOfTargets": 1)");
    EXPECT_FALSE(hero.isActive);
    run(kFrame);
    EXPECT_EQ(anim.currentStateName(), "Special0");
    // With the frame already run, this stops two frames short of one second; the three frames
    // after it end one frame past.
    run(1.0 - 3 * kFrame);
    EXPECT_FALSE(hero.isActive);
    run(3 * kFrame);
    EXPECT_TRUE(hero.isActive);
}

TEST_F(BouncingShootPower, AStunIsGivenOnlyWhenItHasADurationAndOnlyToUnitsTheHitLeftAlive) {
    struct Case {
        float stunDuration, hp;
        bool stunned;
    };
    // No duration gives no stun, 1.5 s on a survivor gives one, and the same on a unit with 1 hp
    // gives none because the hit kills it.
    for (const Case& c : {Case{0.0f, 10.0f, false}, Case{1.5f, 10.0f, true}, Case{1.5f, 1.0f, false}}) {
        SCOPED_TRACE("stun " + std::to_string(c.stunDuration) + ", hp " + std::to_string(c.hp));
        clearStep();
        hits.clear();
        lineUp(1, c.hp);
        auto* foe = step().enemies[0].get();
        shoot(heroAt({0, 0, 0}), R"(, "nbOfTargets": 1, "fxStun": "Fx/Daze", "stunDuration": )" + std::to_string(c.stunDuration));
        ASSERT_TRUE(runUntil([&] { return !hits.empty(); }, 2.0));
        EXPECT_EQ(foe->stunsApplied() > 0, c.stunned);
        EXPECT_EQ(foe->gameObject().findChild("Daze") != nullptr, c.stunned);
        // Outlasts the 1.5 s stun and the missile's last moments, so nothing carries over into the
        // next case.
        run(2.0);
    }
}

TEST_F(BouncingShootPower, TheMissileSpinsAboutTheVerticalAtItsRotationSpeed) {
    lineUp(1, 100.0f);
    // This slowness follows the helper's 0.1 in the same object and has to win: the leg must last
    // beyond the half second over which the spin is measured.
    auto& s = shoot(heroAt({0, 0, 0}), R"(, "slowness": 2, "rotate": true, "rotationSpeed": 90)");
    run(0.5 + 2 * kFrame);
    ASSERT_NE(s.missile(), nullptr);
    const float before = s.missile()->transform().eulerAngles().y;
    run(0.5);
    // Adding 360 before fmod handles the wrap: from 350 to 35 degrees is -315, which becomes 45.
    const float turned = std::fmod(s.missile()->transform().eulerAngles().y - before + 360.0f, 360.0f);
    EXPECT_NEAR(turned, 45.0f, 2.0f);
}

TEST_F(BouncingShootPower, AFlightThatOutlivesItsOwnerStillEndsAndTakesItsMissileAway) {
    lineUp(2, 100.0f);
    auto& hero = heroAt({0, 0, 0});
    auto& s = shoot(hero, R"(, "nbOfTargets": 2)");
    // Halfway through the first 0.1 s leg, so the owner dies before any hit has landed.
    run(0.5 + 0.05);
    ASSERT_NE(s.missile(), nullptr) << "in flight";
    engine::LogCapture log(world_->log());
    hero.Die(); // deactivated: the copy under it too
    run(1.0);
    EXPECT_EQ(hits.size(), 2u) << "the legs in flight go on to their end";
    EXPECT_EQ(s.missile(), nullptr) << "no missile left hanging over its last target";
    EXPECT_FALSE(log.contains("refused")) << log.lines().size();
}

TEST_F(BouncingShootPower, TheBossesMissileFliesAmongTheHeroesAndCountsTheStepsEnemiesForItsHits) {
    // Stands behind the boss and serves two purposes: it raises the step's enemy count to two, and
    // it would record a hit if the missile turned on the boss's own side.
    auto& minion = enemyAt({0, 0, -3}, 100.0f, "Minion");
    auto& boss = bossAt({0, 0, 0});
    auto& a = heroAt({0, 0, 3}, "HeroA");
    auto& b = heroAt({0, 0, 5}, "HeroB");
    heroAt({0, 0, 7}, "HeroC");
    std::vector<std::string> struck;
    std::vector<engine::Connection> on;
    for (Kelvora::UnitCharacter* u : std::vector<Kelvora::UnitCharacter*>{&minion, &boss, &a, &b})
        on.push_back(u->OnTakeDamage.connect([&struck, u] { struck.push_back(u->gameObject().name()); }));
    auto& s = fireDark<Kelvora::BouncingShoot>(boss, "Powers/DarkShot", R"({"components": [{"type": "BouncingShoot",
        "bouncingObject": "Fx/Ball", "slowness": 0.1, "nbOfTargets": -1, "ignoreTouchedTargets": true}]})");
    ASSERT_TRUE(untilMissileGone(s));
    EXPECT_EQ(struck, (std::vector<std::string>{"HeroA", "HeroB"})) << "two hits: the boss and its minion in the step";
}

TEST_F(BouncingShootPower, ATemplateWithoutItsMissileIsRefusedAtLoad) {
    writeTemplate("Powers/NoMissile", R"({"components": [{"type": "BouncingShoot"}]})");
    const std::string error = loadError("Powers/NoMissile");
    // The error must name both the file and the missing field, so that whoever edits the content
    // can find the mistake.
    EXPECT_NE(error.find("NoMissile.json"), std::string::npos) << error;
    EXPECT_NE(error.find("needs its missile (bouncingObject)"), std::string::npos) << error;
}

} // namespace
