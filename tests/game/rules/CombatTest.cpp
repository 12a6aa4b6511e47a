/*
 * Checks the rules of a fight on a running game: whom units aim at, how fast enemies run, what a
 * death pays and sets off, and how a body reacts to hits. Most tests empty the current step, place
 * units at chosen spots and then call the unit's or the map's methods directly. Frames run only
 * where time matters, so effects that are due at once are checked right after the call. Timed
 * effects are checked at moments chosen on either side of the due time or just past it.
 */
#include "UnitFixture.h"

#include <set>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/units/LevitationAnimation.h"

using namespace kelvora_test;
using engine::Vec3;
using Kelvora::Game;

namespace {

class Combat : public UnitFixture {};

TEST_F(Combat, AHeroKeepsItsTargetUnlessAnotherEnemyIsMoreThanOneThirdCloser) {
    clearStep();
    auto& h = heroAt({0, 0, 0});
    run(1.0 / 60.0);
    struct Case {
        float current, other;
        bool switches;
    };
    // The hero changes target when the current distance is more than 4/3 of the other one. With
    // the other at 4 the limit is 5.33, so 6 switches and 5.2 does not. With the current at 4 the
    // other must be nearer than 3, so 2.95 switches and 3.05 does not.
    const Case cases[] = {{6.0f, 4.0f, true}, {5.2f, 4.0f, false}, {4.0f, 3.05f, false}, {4.0f, 2.95f, true}};
    for (const auto& c : cases) {
        clearStep();
        // The hero stands at the origin and the two enemies on different axes, so each distance is
        // simply the coordinate given.
        auto& current = enemyAt({c.current, 0, 0}, 10, "Current");
        auto& other = enemyAt({0, 0, c.other}, 10, "Other");
        h.ForceTarget(&current.gameObject());
        h.SearchTarget(nullptr);
        EXPECT_EQ(h.target(), c.switches ? &other.gameObject() : &current.gameObject())
            << "current at " << c.current << ", another at " << c.other;
    }
    clearStep();
    auto& first = enemyAt({3, 0, 0}, 10, "First");
    enemyAt({-3, 0, 0}, 10, "Second");
    // Without a current target there is none to favour, which leaves only the order in the step to
    // settle the tie.
    h.ForceTarget(nullptr);
    h.SearchTarget(nullptr);
    EXPECT_EQ(h.target(), &first.gameObject()) << "on a tie the earlier enemy of the step wins";
}

TEST_F(Combat, EnemiesRunThreeTimesFasterAtAnEmptyFieldPastTheFirstStep) {
    clearStep();
    auto& fresh = enemyAt({0, 0, 12}); // base speed 1, the unit default
    run(2.0 / 60.0);
    EXPECT_FLOAT_EQ(fresh.speed, 1.0f) << "first step: base speed";
    // Moves the map to its second step directly, without a hand-over. The enemy itself stays, so
    // only the step and the empty field can explain the change of speed.
    map().currentStep = map().steps[1];
    run(2.0 / 60.0);
    EXPECT_FLOAT_EQ(fresh.speed, 3.0f) << "later step and no hero: three times";
    heroAt({0, 0, 2});
    run(2.0 / 60.0);
    EXPECT_FLOAT_EQ(fresh.speed, 1.0f) << "a hero on the field: base speed again";
}

TEST_F(Combat, DeathsPayBetweenTheBoundsAndTheLastOneHandsOverTwoSecondsLater) {
    clearStep();
    std::vector<Kelvora::Enemy*> foes;
    for (int i = 0; i < 30; ++i) foes.push_back(&enemyAt({float(i), 0, 20}, 1.0f));
    // The baseline moves on after each death, so the bounds apply to a single reward and not to
    // the sum. Thirty deaths give the random amount many chances to leave the range of 50 to 74.
    int paid = data().GetMoney();
    for (auto* f : foes) {
        f->TakeDamages(5.0f);
        const int now = data().GetMoney();
        EXPECT_GE(now - paid, 50);
        EXPECT_LE(now - paid, 74);
        paid = now;
    }
    EXPECT_TRUE(step().enemies.empty());
    EXPECT_EQ(map().stepCount, 0);
    // 1.9 s and then 2.1 s after the last death, on either side of the 2 s delay. The list of
    // enemies is empty from the start, so the wait is not for the units to go.
    run(1.9);
    EXPECT_EQ(map().stepCount, 0);
    run(0.2);
    EXPECT_EQ(map().stepCount, 1) << "the hand-over came 2 s after the last death";
}

TEST_F(Combat, AKamikazeHurtsItsHeroThenBlowsItselfUp) {
    clearStep();
    auto& h = heroAt({0, 0, 0});
    auto& k = enemyAt({0, 0, 1});
    k.isKamikaze = true;
    k.force = 3.0f;
    k.ForceTarget(&h.gameObject());
    const float hp = h.currentHP();
    const int money = data().GetMoney();
    int exp = 0;
    // The signal is shared by all enemies and the handler writes to a local variable, so it is
    // disconnected right after the blow.
    auto c = Kelvora::Enemy::OnDieEnemy.connect([&](int xp) { exp += xp; });
    k.DealDamages();
    c.disconnect();
    // Measured against the force the enemy really has at this moment, not against the base value
    // of 3 set above.
    EXPECT_FLOAT_EQ(h.currentHP(), hp - k.currentForce());
    EXPECT_TRUE(k.isDead()) << "a death by its own blast still reads as dead";
    EXPECT_GE(data().GetMoney() - money, 50);
    EXPECT_EQ(exp, 5);
}

TEST_F(Combat, AnEnemyStrikingTheAvatarLosesTheAttempt) {
    clearStep();
    auto& e = enemyAt({0, 0, 1});
    // The target is the player's own character and not a hero, and that is what turns an ordinary
    // blow into a lost attempt.
    e.ForceTarget(&player().Character()->gameObject());
    e.DealDamages();
    EXPECT_EQ(game().state(), Game::States::Lose);
}

TEST_F(Combat, AHitDuringABlinkDoesNotRestartIt) {
    clearStep();
    auto& e = enemyAt({0, 0, 10}, 100.0f);
    auto& body = world_->createObject("Body", &e.gameObject()).addComponent<engine::MeshRenderer>();
    body.material = std::make_shared<engine::Material>();
    // Pure red has no green and white has full green, so the green channel alone tells how far the
    // blink has gone.
    body.material->setColor(engine::Color(1, 0, 0, 1));
    e.TakeDamages(1.0f); // blink: toward white, back to red after 0.25 s over 0.25 s
    run(0.2);
    e.TakeDamages(1.0f); // ignored by the running blink
    // 0.55 s after the first hit, past its end at 0.5 s. A blink restarted by the second hit at
    // 0.2 s would last until 0.7 s and still show some white here.
    run(0.35);
    const engine::Color c = body.sharedMaterial()->color();
    EXPECT_NEAR(c.g, 0.0f, 0.02f) << "back to its own colour at 0.5 s, so the second hit restarted nothing";
}

TEST_F(Combat, ALevitatingBodyBobsHalfAUnitAndSettlesWhenItsEnemyDies) {
    clearStep();
    auto& e = enemyAt({0, 0, 10});
    engine::GameObject& body = world_->createObject("Body", &e.gameObject());
    body.transform().setLocalPosition({0, 1, 0});
    // Switched off while the component is added, so that the animation starts with its visual
    // already set.
    e.gameObject().setActive(false);
    auto& lev = e.gameObject().addComponent<Kelvora::LevitationAnimation>();
    lev.visual = &body;
    e.gameObject().setActive(true);
    run(1.0 + 1.0 / 60.0);
    EXPECT_NEAR(body.transform().localPosition().y, 1.5f, 0.02f) << "up 0.5 in 1 s";
    run(1.0);
    EXPECT_NEAR(body.transform().localPosition().y, 1.0f, 0.02f) << "and down again in 1 s";
    // The third second takes the body up again, so the fall to rest height at the death is a real
    // change. No frame runs between the blow and the check.
    run(1.0);
    e.TakeDamages(100.0f);
    EXPECT_FLOAT_EQ(body.transform().localPosition().y, 1.0f) << "at rest height at once";
}

TEST_F(Combat, TheQueriesPickByDistanceAndChanceWithTheirExclusions) {
    clearStep();
    // Distances from the origin are 2, 2, 6 and 10000, and two of the enemies share a name. This
    // one set covers ties, exclusion by name and the limit of reach.
    auto& near = enemyAt({2, 0, 0}, 10, "Twin");
    auto& tieLater = enemyAt({0, 0, 2}, 10, "Other");
    auto& twin = enemyAt({6, 0, 0}, 10, "Twin");
    auto& far = enemyAt({10000, 0, 0}, 10, "Far");
    const Vec3 o(0, 0, 0);
    EXPECT_EQ(map().FindClosestEnemy(o, nullptr), &near) << "ties go to the earlier unit";
    EXPECT_EQ(map().FindClosestEnemy(o, &near), &tieLater);
    EXPECT_EQ(map().FindClosestEnemyExcept(o, {&near}), &tieLater) << "excluded by name: both twins";
    EXPECT_EQ(map().FindClosestEnemyExcept(o, {&near, &tieLater}), nullptr) << "the far one is beyond reach";
    (void)twin;
    (void)far;
    std::set<Kelvora::UnitCharacter*> drawn;
    for (int i = 0; i < 50; ++i) {
        auto three = map().FindRandomEnemies(3, nullptr);
        ASSERT_EQ(three.size(), 3u);
        EXPECT_EQ(std::set<Kelvora::UnitCharacter*>(three.begin(), three.end()).size(), 3u) << "no repeats";
        drawn.insert(three.begin(), three.end());
    }
    // Over 50 draws all four turn up, the far one too, so the random pick has no limit of
    // distance, unlike the closest search above.
    EXPECT_EQ(drawn.size(), 4u);
    const auto all = map().FindClosestEnemies(o, 4, &near);
    EXPECT_EQ(all.size(), 4u) << "as many as there are: the list as it is, the excluded one included";
    const std::size_t before = step().enemies.size();
    map().FindRandomEnemyExcept({});
    EXPECT_EQ(step().enemies.size(), before) << "queries never change the lists";
    clearStep();
    auto& last = enemyAt({1, 0, 0});
    // When the only enemy is the excluded one, both kinds of query return null, which callers have
    // to expect.
    EXPECT_EQ(map().FindRandomEnemy(&last), nullptr);
    EXPECT_EQ(map().FindClosestEnemy(o, &last), nullptr);
}

} // namespace
