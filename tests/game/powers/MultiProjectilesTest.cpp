// Projectile waves: their timeline (waves, the owner's release, the copy's removal), the targets per
// wave on either side, the damage at landing, landings after the copy is gone, and the template rule.
#include "PowerFixture.h"

#include "engine/nav/NavMeshAgent.h"
#include "game/powers/MultiProjectiles.h"

using namespace kelvora_test;
using engine::Vec3;

namespace {

// Fires real copies of the projectile power from a hero or a boss, steps the world by frames and
// reads the result from outside: projectiles hanging as children of their targets, hit points,
// effects under the map and the owner's state. waves() stores the power's level, builds a
// one-component template and fires it; bolts() then counts what is in flight at a unit. The tests
// that fire pin slownessMin and slownessMax to one value, which fixes the flight time in seconds
// and so decides whether a check falls before or after a landing.
class MultiProjectilesPower : public PowerFixture {
protected:
    void SetUp() override {
        PowerFixture::SetUp();
        clearStep();
        fxTemplate("Fx/Bolt");
        fxTemplate("Fx/Boom");
    }

    // `fields` is pasted straight after the fxHit value, so it must be empty or start with a
    // comma. The level is stored under the hero's nickname for power 0 before firing, and the
    // counter gives each call its own template path.
    Kelvora::MultiProjectiles& waves(Kelvora::Hero& from, const std::string& fields, int level = 1) {
        data().SetPowerLevel(from.nickName, 0, level);
        return fire<Kelvora::MultiProjectiles>(from, "Powers/Waves" + std::to_string(++n_),
                                               R"({"components": [{"type": "MultiProjectiles", "projectileTemplate": "Fx/Bolt",
                                                   "fxHit": "Fx/Boom")" + fields + "}]}");
    }

    // A projectile is named after the last part of its template path and is a direct child of the
    // unit it flies to. One already marked for destruction is skipped, since it may still be
    // listed after landing.
    static int bolts(const Kelvora::UnitCharacter& u) {
        int n = 0;
        const engine::GameObject& o = u.gameObject();
        for (std::size_t i = 0; i < o.childCount(); ++i)
            if (o.child(i).name() == "Bolt" && !o.child(i).isPendingDestroy()) ++n;
        return n;
    }

    int n_ = 0;
};

// The waves leave at 2.0, 2.0 + 0.5 and 2.5 + 0.5 s. The owner is released 1 s after the last one
// and the copy goes 5 s after it. With flights of 3 s the first landing is at 5.0, so no
// projectile disappears while waves are still being counted, and the last lands at 6.0, while the
// copy still exists.
TEST_F(MultiProjectilesPower, ThreeWavesLeaveAtTwoTwoAndAHalfAndThreeTheOwnerGoesAtFourAndTheCopyAtEight) {
    auto& foe = enemyAt({0, 0, 4}, 1000.0f);
    auto& hero = heroAt({0, 0, 0});
    hero.speed = 2.5f;
    engine::Animator& anim = animatorWithTriggers(hero.gameObject(), {"Special0"});
    hero.Activate();
    const double fired = now();
    engine::Handle<Kelvora::MultiProjectiles> copy =
        &waves(hero, R"(, "waves": 3, "delayFirstWaves": 2, "delayBetweenWaves": 0.5, "slownessMin": 3, "slownessMax": 3)");
    EXPECT_FALSE(hero.isActive) << "held still";
    EXPECT_EQ(hero.agent()->speed, 0.0f);
    run(kFrame);
    EXPECT_EQ(anim.currentStateName(), "Special0");
    std::vector<double> waveTimes;
    double released = -1.0, removed = -1.0;
    float speedAtRelease = -1.0f;
    while (now() - fired < 9.0) {
        const int before = bolts(foe);
        run(kFrame);
        if (bolts(foe) > before) waveTimes.push_back(now() - fired);
        if (released < 0.0 && hero.isActive) {
            released = now() - fired;
            speedAtRelease = hero.agent()->speed;
        }
        if (removed < 0.0 && !copy) removed = now() - fired;
    }
    ASSERT_EQ(waveTimes.size(), 3u);
    EXPECT_NEAR(waveTimes[0], 2.0, 2 * kFrame);
    EXPECT_NEAR(waveTimes[1], 2.5, 2 * kFrame);
    EXPECT_NEAR(waveTimes[2], 3.0, 2 * kFrame);
    EXPECT_NEAR(released, 4.0, 2 * kFrame);
    EXPECT_EQ(speedAtRelease, 2.5f) << "its own speed back";
    EXPECT_NEAR(removed, 8.0, 2 * kFrame);
    EXPECT_EQ(bolts(foe), 0) << "each one removed at its landing";
}

TEST_F(MultiProjectilesPower, EachWaveThrowsAtTheClosestRandomOrEveryEnemyOfTheStep) {
    struct Case {
        const char* fields;
        std::vector<int> perFoe; // projectiles on each of the three foes after one wave
    };
    const Case cases[] = {
        {R"(, "nbOfTargets": 1)", {1, 0, 0}},
        {R"(, "nbOfTargets": 2)", {1, 1, 0}},
        {R"(, "nbOfTargets": 5)", {1, 1, 1}}, // fewer units than asked: one each
        {R"(, "nbOfTargets": -1)", {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        clearStep();
        std::vector<Kelvora::Enemy*> foes;
        for (float d : {2.0f, 3.0f, 4.0f}) foes.push_back(&enemyAt({d, 0, 0}, 1000.0f));
        waves(heroAt({0, 0, 0}), std::string(c.fields) + R"(, "delayFirstWaves": 0, "slownessMin": 5, "slownessMax": 5)");
        // Flights of 5 s keep the wave in the air after two frames, so the count on each foe shows
        // the choice of targets.
        run(2 * kFrame);
        std::vector<int> got;
        for (auto* f : foes) got.push_back(bolts(*f));
        EXPECT_EQ(got, c.perFoe);
    }
    clearStep();
    std::vector<Kelvora::Enemy*> foes;
    for (float d : {2.0f, 3.0f, 4.0f}) foes.push_back(&enemyAt({d, 0, 0}, 1000.0f));
    waves(heroAt({0, 0, 0}), R"(, "nbOfTargets": 2, "randomTargets": true, "delayFirstWaves": 0, "slownessMin": 5, "slownessMax": 5)");
    run(2 * kFrame);
    int total = 0;
    for (auto* f : foes) {
        // Which two foes are drawn is open, so the rule is checked instead: at most one each and
        // two in total means two different foes.
        EXPECT_LE(bolts(*f), 1) << "no unit twice in a wave";
        total += bolts(*f);
    }
    EXPECT_EQ(total, 2);
}

TEST_F(MultiProjectilesPower, ALandingHitsForTheOwnersForceTimesTheLevelledMultiplierWithItsEffect) {
    auto& foe = enemyAt({0, 0, 4}, 100.0f);
    auto& hero = heroAt({0, 0, 0});
    hero.force = 3.0f;
    data().SetHeroLevel("Ace", 9); // the level-scaled force is not the one powers use
    waves(hero, R"(, "delayFirstWaves": 0, "slownessMin": 0.5, "slownessMax": 0.5, "forceJumpMin": 2, "forceJumpMax": 2)", 3);
    float highest = 0.0f;
    ASSERT_TRUE(runUntil(
        [&] {
            // The height is sampled before the hit points are read, in each frame, because the
            // projectile is removed once it has landed.
            for (std::size_t i = 0; i < foe.gameObject().childCount(); ++i)
                if (foe.gameObject().child(i).name() == "Bolt")
                    highest = std::max(highest, foe.gameObject().child(i).transform().position().y);
            return foe.currentHP() < 100.0f;
        },
        2.0));
    EXPECT_FLOAT_EQ(foe.currentHP(), 100.0f - 6.0f) << "2 × force 3";
    EXPECT_GT(highest, 2.0f) << "an arc above the straight line from 0 to 1 m";
    EXPECT_EQ(countUnderMap("Boom"), 1);
    run(2 * kFrame);
    EXPECT_EQ(bolts(foe), 0);
}

TEST_F(MultiProjectilesPower, AProjectileLandingAfterTheCopyIsGoneDoesNothingAndStaysOnItsTarget) {
    auto& foe = enemyAt({0, 0, 4}, 100.0f);
    engine::Handle<Kelvora::MultiProjectiles> copy =
        &waves(heroAt({0, 0, 0}), R"(, "delayFirstWaves": 0, "slownessMin": 7, "slownessMax": 7)");
    // The only wave leaves at 0 s, the copy goes at about 5 and the landing would fall at 7. The
    // two runs stop at 5.5 and 7.5 s, one on each side of that landing.
    run(5.5);
    EXPECT_FALSE(copy) << "removed 5 s after its only wave";
    run(2.0);
    EXPECT_EQ(foe.currentHP(), 100.0f);
    EXPECT_EQ(countUnderMap("Boom"), 0);
    EXPECT_EQ(bolts(foe), 1);
}

TEST_F(MultiProjectilesPower, TheBossesCopyThrowsAtEveryLivingHeroWithMinusOneOrAtTheClosestHeroes) {
    auto& minion = enemyAt({0, 0, -2}, 100.0f);
    auto& boss = bossAt({0, 0, 0});
    auto& a = heroAt({0, 0, 3}, "HeroA");
    auto& b = heroAt({0, 0, 5}, "HeroB");
    auto& c = heroAt({0, 0, 7}, "HeroC");
    c.Die(); // no longer among the living heroes
    fireDark<Kelvora::MultiProjectiles>(boss, "Powers/DarkAll", R"({"components": [{"type": "MultiProjectiles",
        "projectileTemplate": "Fx/Bolt", "nbOfTargets": -1, "delayFirstWaves": 0, "slownessMin": 5, "slownessMax": 5}]})");
    run(2 * kFrame);
    EXPECT_EQ((std::vector<int>{bolts(a), bolts(b), bolts(c), bolts(minion), bolts(boss)}), (std::vector<int>{1, 1, 0, 0, 0}));
    // The first throw is still in flight, so the counts add up: HeroA at 3 m is the closest and
    // goes from 1 to 2, while HeroB stays at 1.
    fireDark<Kelvora::MultiProjectiles>(boss, "Powers/DarkOne", R"({"components": [{"type": "MultiProjectiles",
        "projectileTemplate": "Fx/Bolt", "nbOfTargets": 1, "delayFirstWaves": 0, "slownessMin": 5, "slownessMax": 5}]})");
    run(2 * kFrame);
    EXPECT_EQ((std::vector<int>{bolts(a), bolts(b), bolts(minion)}), (std::vector<int>{2, 1, 0}));
}

TEST_F(MultiProjectilesPower, ATemplateWithoutItsProjectileIsRefusedAtLoad) {
    writeTemplate("Powers/NoBolt", R"({"components": [{"type": "MultiProjectiles"}]})");
    // Nothing is fired: loading alone has to fail, with a message that names both the file and the
    // field.
    const std::string error = loadError("Powers/NoBolt");
    EXPECT_NE(error.find("NoBolt.json"), std::string::npos) << error;
    EXPECT_NE(error.find("needs its projectile (projectileTemplate)"), std::string::npos) << error;
}

} // namespace
