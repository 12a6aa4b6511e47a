// What every power shares: copies fired under their hero with the stored level read afresh, the entry
// power at level 1 with its Special-1 cast, the button start (gesture, shake 0.55 s later, power at
// once), the ownership steps of a level-up, the recap's power snapshots, and the hero's content rules.
#include <functional>

#include "PowerFixture.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/player/Cam.h"
#include "game/powers/BouncingShoot.h"
#include "game/powers/MultiProjectiles.h"
#include "game/powers/Stun.h"
#include "game/powers/ZoneAttack.h"

using namespace kelvora_test;
using engine::Vec3;

namespace {

// Checks what powers have in common by creating copies through CreatePower, UseEntryPower and
// UsePower, then reading the copy, the animators, the camera or the log. Power levels, hero levels
// and owned powers are stored in shared data under the hero's nickname and a slot, so a test can
// change a level while a copy is alive, and two heroes with one nickname share their progress. A
// fired power exists at once, while an animator needs a frame before its state shows the trigger.
class PowerFramework : public PowerFixture {
protected:
    void SetUp() override {
        PowerFixture::SetUp();
        // One empty object serves as projectile, bouncing object and death effect, and also as a
        // template that is no power.
        fxTemplate("Fx/Ball");
    }
};

TEST_F(PowerFramework, LevelledValuesAreBasePlusPerLevelTimesTheStoredLevelLessOneReadAtEachUse) {
    struct Case {
        const char* json;
        int storedLevel;
        // The casts in these lambdas are unchecked, so each must match the component type in its
        // row's json.
        std::function<float(const Kelvora::Power&)> value;
        float expected;
    };
    auto zone = [](const Kelvora::Power& p) { return static_cast<const Kelvora::ZoneAttack&>(p); };
    const Case cases[] = {
        {R"({"components": [{"type": "ZoneAttack"}]})", 2, [&](const auto& p) { return zone(p).currentRange(); }, 4.0f},
        {R"({"components": [{"type": "ZoneAttack"}]})", 3, [&](const auto& p) { return zone(p).currentForceMultiplier(); }, 9.0f},
        {R"({"components": [{"type": "ZoneAttack", "range": 2.5}]})", 1, [&](const auto& p) { return zone(p).currentRange(); }, 2.5f},
        {R"({"components": [{"type": "Stun", "nbOfTargets": 0}]})", 3,
         [](const auto& p) { return static_cast<const Kelvora::Stun&>(p).currentDuration(); }, 8.0f},
        {R"({"components": [{"type": "BouncingShoot", "bouncingObject": "Fx/Ball"}]})", 3,
         [](const auto& p) { return static_cast<const Kelvora::BouncingShoot&>(p).currentDamagesMultiplier(); }, 2.0f},
        {R"({"components": [{"type": "MultiProjectiles", "projectileTemplate": "Fx/Ball", "nbOfTargets": 0}]})", 3,
         [](const auto& p) { return static_cast<const Kelvora::MultiProjectiles&>(p).currentDmgMultiplier(); }, 2.0f},
    };
    auto& hero = heroAt({0, 0, 0});
    // The slot stays empty: CreatePower gets its template as an argument and uses the index as the
    // copy's id.
    hero.powers.resize(1);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        data().SetPowerLevel("Ace", 0, c.storedLevel);
        const auto* tmpl = powerTemplate<Kelvora::Power>("Powers/P" + std::to_string(n++), c.json);
        Kelvora::Power* copy = hero.CreatePower(tmpl, 0, false);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->owner.get(), &hero);
        EXPECT_EQ(copy->powerID, 0);
        EXPECT_EQ(copy->gameObject().parent(), &hero.gameObject()) << "a child of its hero";
        EXPECT_EQ(copy->powerLevel(), c.storedLevel);
        EXPECT_FLOAT_EQ(c.value(*copy), c.expected);
        EXPECT_EQ(tmpl->powerID, 0) << "the template itself is never touched";
        EXPECT_FALSE(tmpl->owner);
    }
    // Never cached: a level stored later is the one the same copy uses next.
    auto* shot = hero.gameObject().getComponentInChildren<Kelvora::BouncingShoot>();
    ASSERT_NE(shot, nullptr);
    // This copy comes from the fifth case and is still under the hero. It gave 2.0 at stored level
    // 3; at level 5 it gives 1 + 0.5 × 4 = 3.0.
    data().SetPowerLevel("Ace", 0, 5);
    EXPECT_FLOAT_EQ(shot->currentDamagesMultiplier(), 3.0f);
}

TEST_F(PowerFramework, TheEntryPowerWorksAtLevelOneWhateverTheHeroAndCastsWithSpecialMinusOne) {
    auto& hero = heroAt({0, 0, 0});
    data().SetHeroLevel("Ace", 20);
    // At stored level 4 the multiplier would be 1 + 0.5 × 3 = 2.5, so the 1.0 expected below shows
    // that these levels are not read.
    for (int id = 0; id < 3; ++id) data().SetPowerLevel("Ace", id, 4);
    // The cast trigger is "Special" followed by the power's id, here -1. Special0 is present too,
    // so a cast under slot 0's id would show as a different state.
    engine::Animator& cast = animatorWithTriggers(hero.gameObject(), {"Special-1", "Special0"});
    engine::Animator& avatar = animatorWithTriggers(player().Character()->gameObject(), {"Power"});
    hero.entryPower = powerSlot(
        "Powers/Entry", R"({"components": [{"type": "BouncingShoot", "bouncingObject": "Fx/Ball"}]})");
    hero.UseEntryPower();
    auto* copy = hero.gameObject().getComponentInChildren<Kelvora::BouncingShoot>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->powerID, -1);
    EXPECT_EQ(copy->powerLevel(), 1);
    EXPECT_FLOAT_EQ(copy->currentDamagesMultiplier(), 1.0f) << "the base value";
    run(kFrame);
    EXPECT_EQ(cast.currentStateName(), "Special-1");
    EXPECT_EQ(avatar.currentStateName(), "Idle") << "no gesture for the entry power";
}

TEST_F(PowerFramework, AnEnemySideHeroFiresNoEntryPowerAndAnEmptyEntryPowerFiresNothing) {
    auto& boss = bossAt({0, 0, 0});
    // The boss holds a valid entry power, so only its side stops it; the hero further down is on
    // the right side but has an empty slot.
    boss.entryPower = powerSlot("Powers/Zone", R"({"components": [{"type": "ZoneAttack"}]})");
    boss.UseEntryPower();
    EXPECT_EQ(boss.gameObject().getComponentInChildren<Kelvora::Power>(), nullptr);
    boss.ActivateBPowers(); // no card and no buttons on the enemy side: nothing to do, nothing breaks
    auto& hero = heroAt({2, 0, 0});
    hero.UseEntryPower();
    EXPECT_EQ(hero.gameObject().getComponentInChildren<Kelvora::Power>(), nullptr);
}

TEST_F(PowerFramework, AButtonPowerStartsAtOnceWithTheAvatarsGestureAndShakesTheCameraAfterAHalfSecond) {
    clearStep();
    auto& foe = enemyAt({0, 0, 3});
    auto& hero = heroAt({0, 0, 0});
    hero.powers = {powerSlot("Powers/Stun", R"({"components": [{"type": "Stun"}]})")};
    engine::Animator& avatar = animatorWithTriggers(player().Character()->gameObject(), {"Power"});
    engine::Camera* rig = Kelvora::KVBehaviour::cam()->kvCamera.get();
    ASSERT_NE(rig, nullptr);
    // Taken before the press, because any later difference from it counts as the start of the
    // shake.
    const Vec3 rest = rig->transform().localPosition();
    const double pressed = now();
    hero.UsePower(0);
    // No frame has run since the press, so the stun was applied inside UsePower itself.
    EXPECT_EQ(foe.stunsApplied(), 1) << "the power did not wait for the gesture or the shake";
    // Stays at -1 if the camera does not move within 0.8 s, which then fails the lower bound.
    double shakeStart = -1.0;
    while (now() - pressed < 0.8 && shakeStart < 0.0) {
        run(kFrame);
        if (now() - pressed < 2 * kFrame) {
            EXPECT_EQ(avatar.currentStateName(), "Power") << "the gesture at once";
        }
        if (rig->transform().localPosition() != rest) shakeStart = now() - pressed;
    }
    EXPECT_GE(shakeStart, 0.55);
    EXPECT_LE(shakeStart, 0.55 + 2 * kFrame);
}

TEST_F(PowerFramework, FiringAPowerTheHeroDoesNotHaveIsRefusedWithALogLine) {
    auto& hero = heroAt({0, 0, 0});
    hero.powers = {powerSlot("Powers/Zone", R"({"components": [{"type": "ZoneAttack"}]})")};
    engine::LogCapture log(world_->log());
    // Index 1 is just past the only slot, and -1 is the entry power's id, which UsePower does not
    // accept.
    hero.UsePower(1);
    hero.UsePower(-1);
    EXPECT_EQ(hero.gameObject().getComponentInChildren<Kelvora::Power>(), nullptr);
    EXPECT_TRUE(log.contains("has no power 1 (it has 1)"));
    EXPECT_TRUE(log.contains("has no power -1 (it has 1)"));
}

// Ownership comes from the step onto a level, not from the level held: the row for 4 starts from a
// stored 3, which gives nothing by itself, and the step to 4 gives nothing either.
TEST_F(PowerFramework, OnlyReachingLevelThreeOrSevenExactlyOwnsTheFirstOrSecondPower) {
    const std::tuple<int, bool, bool> table[] = {
        // reached level, owns slot 0, owns slot 1
        {2, false, false}, {3, true, false}, {4, false, false}, {6, false, false}, {7, false, true}, {8, false, false}};
    int n = 0;
    for (const auto& [level, owns0, owns1] : table) {
        // Levels and ownership are stored by nickname, so a shared one would carry an owned power
        // into the next row.
        const std::string nick = "H" + std::to_string(n);
        auto& h = heroAt({float(n++), 0, 0}, nick);
        h.powers.resize(3);
        // One level short, so that filling the experience makes a single step onto the level under
        // test.
        data().SetHeroLevel(nick, level - 1);
        h.setCurrentExp(h.currentMaxExp());
        ASSERT_EQ(h.level(), level);
        EXPECT_EQ(data().CheckOwnedPower(nick, 0), owns0) << "level " << level;
        EXPECT_EQ(data().CheckOwnedPower(nick, 1), owns1) << "level " << level;
        EXPECT_FALSE(data().CheckOwnedPower(nick, 2)) << "level " << level;
    }
}

TEST_F(PowerFramework, TheRecapCountsThePowerLevelsGainedBetweenTheFirstFrameAndTheDeath) {
    data().SetHeroLevel("Ace", 4);
    auto& hero = heroAt({0, 0, 0});
    hero.powers.resize(3);
    run(kFrame); // the first frame takes the start snapshot
    ASSERT_EQ(hero.powersLevelAtStart, (std::vector<int>{1, 1, 1}));
    hero.setCurrentExp(hero.currentMaxExp()); // level 5: power 0 goes to level 2
    EXPECT_EQ(hero.GetLevelUpCount(0), 0) << "no end snapshot before the death";
    hero.Die();
    EXPECT_EQ(hero.powersLevelAtEnd, (std::vector<int>{2, 1, 1}));
    // Another copy of the same hero keeps levelling after this one died: the dead copy's recap stays.
    auto& again = heroAt({2, 0, 0});
    again.powers.resize(3);
    data().SetHeroLevel("Ace", 9);
    again.setCurrentExp(again.currentMaxExp()); // level 10: 3, 2, 1
    // Power 0 went from 1 to 2 before the death, a gain of 1. Reading the live levels instead
    // would give 2 for power 0 and 1 for power 1. Ids outside the three slots count as 0.
    for (const auto& [id, gained] : {std::pair{0, 1}, {1, 0}, {2, 0}, {3, 0}, {-1, 0}})
        EXPECT_EQ(hero.GetLevelUpCount(id), gained) << "power " << id;
    EXPECT_EQ(hero.GetLevelUpCount(), 1);
}

TEST_F(PowerFramework, AHeroWithAnEmptyPowerSlotOrAPowerSlotThatIsNoPowerIsRefusedAtLoad) {
    writeTemplate("Powers/Zone", R"({"components": [{"type": "ZoneAttack"}]})");
    // The three heroes differ only in their powers list, so a refusal can only come from it;
    // Heroes/Good proves that the rest loads.
    auto heroJson = [](const std::string& powers) {
        return R"({"components": [{"type": "Hero", "nickName": "Bad", "fxDie": "Fx/Ball", "powers": )" + powers +
               R"(}, {"type": "NavMeshAgent"}, {"type": "Animator"}]})";
    };
    writeTemplate("Heroes/Good", heroJson(R"(["Powers/Zone"])"));
    writeTemplate("Heroes/Hole", heroJson(R"(["Powers/Zone", null])"));
    // Fx/Ball exists but has no components, so the slot is refused for what it holds and not for a
    // missing template.
    writeTemplate("Heroes/NotAPower", heroJson(R"(["Powers/Zone", "Fx/Ball"])"));
    EXPECT_EQ(loadError("Heroes/Good"), "");
    const std::string hole = loadError("Heroes/Hole");
    EXPECT_NE(hole.find("Hole.json"), std::string::npos) << hole;
    EXPECT_NE(hole.find("powers[1]"), std::string::npos) << hole;
    const std::string notAPower = loadError("Heroes/NotAPower");
    EXPECT_NE(notAPower.find("NotAPower.json"), std::string::npos) << notAPower;
    // The hero is component 0 and the bad entry has index 1, hence this path into the json; the
    // null slot above is reported as powers[1].
    EXPECT_NE(notAPower.find("/components/0/powers/1"), std::string::npos) << notAPower;
    EXPECT_NE(notAPower.find("'Fx/Ball'"), std::string::npos) << notAPower;
}

} // namespace
