/*
 * Checks the hit point and stun rules of single units on the fixture's playing map. A test places
 * one enemy or hero, calls TakeDamages or Stun on it directly, and advances game time with run()
 * to get past an expiry. What is read back is the unit's own state: hit points, the isActive flag,
 * the stun count and the animator speed.
 */
#include "UnitFixture.h"

using namespace kelvora_test;
using engine::Vec3;

namespace {

class DamageAndStun : public UnitFixture {};

TEST_F(DamageAndStun, AKillingHitLeavesNegativeHitPointsAndRaisesDamageBeforeDeath) {
    auto& e = enemyAt({0, 0, 10}, 4.0f);
    std::string events;
    const engine::Connection damaged = e.OnTakeDamage.connect([&] { events += "damage "; });
    const engine::Connection died = e.OnDie.connect([&] { events += "die"; });
    EXPECT_TRUE(e.TakeDamages(10.0f));
    // 4 - 10 = -6: hit points are not clamped at zero.
    EXPECT_FLOAT_EQ(e.currentHP(), -6.0f);
    EXPECT_TRUE(e.isDead());
    EXPECT_EQ(events, "damage die");
    events.clear();
    EXPECT_TRUE(e.TakeDamages(3.0f)) << "a dead entity reports dead";
    EXPECT_TRUE(events.empty()) << "and raises nothing";
    EXPECT_FLOAT_EQ(e.currentHP(), -6.0f);
}

TEST_F(DamageAndStun, AnUntouchableHeroIgnoresEveryHitEvenThroughTheShortForm) {
    auto& h = heroAt({0, 0, 2});
    const float hp = h.currentHP();
    h.SetIntouchable(0.0f);
    EXPECT_FALSE(h.TakeDamages(5.0f));
    EXPECT_FLOAT_EQ(h.currentHP(), hp);
    run(2.0);
    EXPECT_TRUE(h.intouchable) << "a duration of 0 lasts until SetTouchable";
    h.SetTouchable();
    h.TakeDamages(1.0f);
    EXPECT_FLOAT_EQ(h.currentHP(), hp - 1.0f);
}

TEST_F(DamageAndStun, OverlappingStunsReleaseOnceWhenTheLastExpiresAtPlaybackSpeedOne) {
    auto& e = enemyAt({0, 0, 10});
    auto* anim = e.gameObject().getComponent<engine::Animator>();
    anim->speed = 1.5f;
    // enemyAt does not call Activate, so the flag is raised by hand; otherwise the check that the
    // stun holds the unit could pass without any stun.
    e.isActive = true;
    e.Stun(2.0f, nullptr);
    e.Stun(3.0f, nullptr);
    EXPECT_EQ(e.stunsApplied(), 2);
    EXPECT_FLOAT_EQ(anim->speed, 0.0f);
    // Both stuns start together and end at 2 s and 3 s, so 2.5 s falls between the ends and 3.1 s
    // after both.
    run(2.5);
    EXPECT_FALSE(e.isActive) << "still held by the 3 s stun";
    EXPECT_EQ(e.stunsApplied(), 1);
    run(0.6);
    EXPECT_TRUE(e.isActive);
    EXPECT_EQ(e.stunsApplied(), 0);
    EXPECT_FLOAT_EQ(anim->speed, 1.0f) << "released at speed 1, not the 1.5 it had";
}

TEST_F(DamageAndStun, TheGrabSequenceAndCancelledHoldsAlwaysLetTheUnitRecover) {
    auto& e = enemyAt({0, 0, 10});
    e.Stun(100.0f, nullptr); // the grab's hold
    e.CancelStunCount(1);    // the catch takes the hold off the count...
    EXPECT_EQ(e.stunsApplied(), 0);
    EXPECT_FALSE(e.isActive) << "...without releasing the unit";
    e.Stun(1.0f, nullptr); // the real stun
    run(1.1);
    EXPECT_TRUE(e.isActive) << "released when the real stun expires";
    // Brings the time since the 100 s hold to 101.1 s, past its original end.
    run(100.0);
    EXPECT_EQ(e.stunsApplied(), 0) << "the cancelled hold's own expiry does nothing";
    e.Stun(1.0f, nullptr);
    run(1.1);
    EXPECT_TRUE(e.isActive) << "and a later stun still releases";

    e.Stun(-1.0f, nullptr);
    run(5.0);
    EXPECT_FALSE(e.isActive) << "Stun(-1) has no release of its own";
    e.CancelStunCount(0);
    EXPECT_EQ(e.stunsApplied(), 0);
    EXPECT_FALSE(e.isActive) << "cancelling does not release";
}

} // namespace
