// Grab: its timeline, the stun it leaves by power level (also with another stun landing during the
// throw), the boss's copy pulling a hero, and what the owner's or the target's death leaves behind.
#include "CastFixture.h"

#include "engine/render/LineRenderer.h"
#include "game/powers/Grab.h"

using namespace kelvora_test;
using engine::Vec3;

namespace {

// The extra fields are inserted inside the Grab component, straight after its last entry, so a
// non-empty text has to begin with a comma. The line starts inactive, which lets the tests tell
// when the power shows it.
std::string grabJson(const std::string& fields = "") {
    return R"({"components": [{"type": "Grab", "lineRenderer": "./Line", "secondLinePos": "./Hook")" + fields + R"(}],
        "children": [{"name": "Line", "active": false, "components": [{"type": "LineRenderer"}]}, {"name": "Hook"}]})";
}

// The default times shared by these tests, counted from the activation, are: hook thrown at 1 s,
// catch at 1.5 s, yank over at 2.5 s.
class GrabPower : public CastFixture {
protected:
    /// The owner at the origin facing +z, the enemy 6 ahead, the grab fired at once.
    Kelvora::Grab& grabFrom(Kelvora::Hero& owner, const std::string& fields = "") {
        // The grab goes out as button power 0, so the tests that set a level do it for slot 0.
        return fire<Kelvora::Grab>(owner, "Powers/Grab", grabJson(fields), 0);
    }
    // This reads the line object's own switch, so it tells what the power did with the line,
    // whatever the state of the objects above it.
    static bool lineShown(const Kelvora::Grab& g) { return g.lineRenderer->gameObject().activeSelf(); }
    static bool agentOn(const Kelvora::UnitCharacter& u) { return u.agent()->enabled(); }
};

TEST_F(GrabPower, WithDefaultsTheHookLeavesAtOneCatchesHalfASecondLaterAndTheOwnerWalksAtTwoAndAHalf) {
    clearStep();
    Kelvora::Hero& h = heroAt({0, 0, 0});
    auto& foe = enemyAt({0, 0, 6});
    Kelvora::Grab& g = grabFrom(h);
    run(kFrame);
    EXPECT_EQ(g.lineRenderer->transform().parent(), &map().transform()) << "the line stays under the map";
    // One frame has already run, so it is subtracted to bring the clock to 0.95 s. The later steps
    // land just before and after each event: 1.05, 1.45, 1.55, 2.45 and 2.55 s.
    run(0.95 - kFrame);
    EXPECT_FALSE(h.isActive) << "casting";
    EXPECT_FALSE(lineShown(g));
    EXPECT_EQ(foe.stunsApplied(), 0);
    run(0.1);
    EXPECT_TRUE(lineShown(g)) << "thrown at 1 s";
    EXPECT_EQ(g.target(), &foe);
    EXPECT_EQ(foe.stunsApplied(), 1) << "held while the hook flies";
    EXPECT_GT(g.secondLinePos->transform().position().z, 0.0f) << "the hook is on its way";
    run(0.4);
    EXPECT_EQ(foe.transform().position(), Vec3(0, 0, 6)) << "not caught before 1.5 s";
    run(0.1);
    EXPECT_LT(foe.transform().position().z, 6.0f) << "caught at 1.5 s and yanked at once";
    EXPECT_FALSE(agentOn(foe)) << "its agent is off while it flies";
    // The count stays at one because the hold is given up as the timed stun is added. Two would
    // mean the hold was left behind and would keep the unit stopped after its stun.
    EXPECT_EQ(foe.stunsApplied(), 1) << "the hold exchanged for the real stun";
    run(0.9);
    EXPECT_FALSE(h.isActive) << "the yank lasts 1 s";
    run(0.1);
    EXPECT_TRUE(h.isActive);
    EXPECT_FALSE(lineShown(g));
    // The owner stands at the origin facing +z, so one unit in front of it is z = 1.
    EXPECT_EQ(foe.transform().position(), Vec3(0, 0, 1)) << "one unit in front of the owner";
    // Two more frames let the hook and the line catch up with the place where the unit landed.
    run(2 * kFrame);
    EXPECT_EQ(g.secondLinePos->transform().position(), Vec3(0, 1, 1)) << "the hook stays on the caught unit";
    EXPECT_EQ(g.lineRenderer->position(1), Vec3(0, 1, 1)) << "and the line ends at the hook";
    EXPECT_EQ(g.lineRenderer->position(0), Vec3(0, 1, 0)) << "from one unit above the owner";
}

struct StunLevelCase {
    int powerLevel;
    float stun; // seconds after the catch at 1.5 s
};
class GrabStunLevels : public GrabPower, public ::testing::WithParamInterface<StunLevelCase> {};

// At level 3 the yank lands at 2.5 s but the stun lasts until 1.5 + 3 = 4.5 s. The agent being off
// at 4.4 s shows that it waits for the stun and not for the landing.
TEST_P(GrabStunLevels, TheCaughtUnitIsStunnedAndItsAgentOffUntilTheStunEnds) {
    clearStep();
    Kelvora::Hero& h = heroAt({0, 0, 0});
    auto& foe = enemyAt({0, 0, 6});
    data().SetPowerLevel(h.nickName, 0, GetParam().powerLevel);
    grabFrom(h);
    const double freeAt = 1.5 + GetParam().stun;
    run(freeAt - 0.1);
    EXPECT_FALSE(foe.isActive) << "stunned";
    EXPECT_FALSE(agentOn(foe));
    run(0.2);
    EXPECT_TRUE(foe.isActive) << "released " << GetParam().stun << " s after the catch";
    EXPECT_TRUE(agentOn(foe)) << "agent back at the same time";
    EXPECT_EQ(foe.stunsApplied(), 0);
}

INSTANTIATE_TEST_SUITE_P(PowerLevels, GrabStunLevels,
                         ::testing::Values(StunLevelCase{1, 1.0f}, StunLevelCase{3, 3.0f}),
                         [](const auto& c) { return "Level" + std::to_string(c.param.powerLevel); });

// Without another stun the unit is free at 2.5 s: the catch at 1.5 s plus 1 s at level 1. Each
// case puts a second stun at a different place against that time.
struct StunBetweenCase {
    const char* name;
    double at;     // another stun lands this long after the activation (the hold starts at 1 s)...
    float length;  // ...for this long
    double freeAt; // the unit moves again
};
class GrabWithAnotherStun : public GrabPower, public ::testing::WithParamInterface<StunBetweenCase> {};

// A unit moves again when the last of its stuns is over. In the first case the other stun ends at
// 1.2 + 5 = 6.2 s; if the catch removed that one instead of its own hold, the unit would be free
// too early.
TEST_P(GrabWithAnotherStun, TheCatchGivesUpTheHoldNotTheOtherStun) {
    clearStep();
    Kelvora::Hero& h = heroAt({0, 0, 0});
    auto& foe = enemyAt({0, 0, 6});
    grabFrom(h);
    run(GetParam().at);
    foe.Stun(GetParam().length, nullptr);
    // The time already run is subtracted, so the check falls 0.1 s before the expected release,
    // and the next one 0.1 s after it.
    run(GetParam().freeAt - 0.1 - GetParam().at);
    EXPECT_FALSE(foe.isActive) << "held just before " << GetParam().freeAt;
    run(0.2);
    EXPECT_TRUE(foe.isActive) << "free just after " << GetParam().freeAt;
    // A count of zero shows that each stun was given back once, with none left over.
    EXPECT_EQ(foe.stunsApplied(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, GrabWithAnotherStun,
    ::testing::Values(StunBetweenCase{"OutlastingTheGrabStun", 1.2, 5.0f, 6.2},
                      StunBetweenCase{"EndingBeforeTheCatch", 1.1, 0.2f, 2.5},
                      StunBetweenCase{"EndingBeforeTheGrabStun", 1.2, 1.0f, 2.5}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(GrabPower, TheBossCopyPullsTheClosestHeroAndLeavesTheEnemiesAlone) {
    clearStep();
    // The ally stands 2 away and the nearest hero 4 away, so a copy that looked for enemies, as a
    // hero's does, would take the ally.
    auto& ally = enemyAt({0, 0, 2}, 10.0f, "Ally");
    Kelvora::Hero& boss = bossAt({0, 0, 0});
    Kelvora::Hero& near = heroAt({0, 0, 4}, "Near");
    heroAt({0, 0, 8}, "Far");
    auto& g = fireDark<Kelvora::Grab>(boss, "Powers/Grab", grabJson());
    // The yank ends at 2.5 s, so by now the hero has landed and the boss has been activated again.
    run(2.6);
    EXPECT_EQ(g.target(), &near);
    EXPECT_EQ(near.transform().position(), Vec3(0, 0, 1));
    EXPECT_EQ(ally.transform().position(), Vec3(0, 0, 2));
    EXPECT_TRUE(boss.isActive);
}

TEST_F(GrabPower, WithNothingToGrabTheOwnerStaysStopped) {
    clearStep();
    Kelvora::Hero& h = heroAt({0, 0, 0});
    auto& g = grabFrom(h);
    // Five seconds is twice the length of a full grab, so the owner is not merely still casting.
    run(5.0);
    EXPECT_EQ(g.target(), nullptr);
    EXPECT_FALSE(lineShown(g));
    EXPECT_FALSE(h.isActive) << "until something else activates it";
}

TEST_F(GrabPower, AnOwnerKilledWhileTheHookFliesLeavesNoLineAndNoLongHold) {
    clearStep();
    Kelvora::Hero& h = heroAt({0, 0, 0});
    auto& foe = enemyAt({0, 0, 6});
    auto& g = grabFrom(h);
    // At 1.2 s the hook is in flight: thrown at 1 s, due to catch at 1.5 s.
    run(1.2);
    ASSERT_TRUE(lineShown(g));
    h.Die();
    // No frame runs between the death and this check, so the line has to be hidden by the death
    // itself.
    EXPECT_FALSE(lineShown(g)) << "the line goes with its owner";
    // The clock reaches 2.6 s. The catch still took place at 1.5 s and exchanged the open-ended
    // hold for a 1 s stun; without it the enemy would stay held with nobody left to free it.
    run(1.4);
    EXPECT_TRUE(foe.isActive) << "the hold gave way to the 1 s stun at the catch";
    EXPECT_EQ(foe.stunsApplied(), 0);
    EXPECT_EQ(foe.transform().position(), Vec3(0, 0, 6)) << "no yank for a dead owner";
}

TEST_F(GrabPower, AnOwnerKilledDuringTheYankIsNotWokenWhenTheTargetLands) {
    clearStep();
    Kelvora::Hero& h = heroAt({0, 0, 0});
    auto& foe = enemyAt({0, 0, 6});
    grabFrom(h);
    // At 2 s the yank is half done. The pull goes on to its end at 2.5 s, but the step that would
    // activate the owner again must not wake a dead one.
    run(2.0);
    h.Die();
    run(0.6);
    EXPECT_EQ(foe.transform().position(), Vec3(0, 0, 1)) << "the yank in flight lands";
    EXPECT_FALSE(h.isActive);
}

TEST_F(GrabPower, ATargetKilledDuringTheGrabIsStillPulledAndKeepsItsAgentOff) {
    clearStep();
    Kelvora::Hero& h = heroAt({0, 0, 0});
    auto& foe = enemyAt({0, 0, 6});
    data().SetPowerLevel(h.nickName, 0, 3);
    grabFrom(h);
    run(2.0);
    foe.TakeDamages(100.0f);
    // The level 3 stun would end at 4.5 s, so at 5 s its end has passed and the agent had its
    // chance to come back on.
    run(3.0);
    EXPECT_EQ(foe.transform().position(), Vec3(0, 0, 1));
    EXPECT_FALSE(agentOn(foe)) << "a dead body does not rejoin the crowd when the stun ends";
}

TEST_F(GrabPower, ATemplateWithoutItsLineOrHookIsRefusedAtLoad) {
    // Each template leaves out just one of the two references, so the message can be matched to
    // the one that is missing.
    writeTemplate("Powers/NoLine", R"({"components": [{"type": "Grab", "secondLinePos": "."}]})");
    writeTemplate("Powers/NoHook", R"({"components": [{"type": "Grab", "lineRenderer": "./Line"}],
        "children": [{"name": "Line", "components": [{"type": "LineRenderer"}]}]})");
    EXPECT_NE(loadError("Powers/NoLine").find("Grab needs its lineRenderer"), std::string::npos);
    EXPECT_NE(loadError("Powers/NoHook").find("Grab needs its secondLinePos"), std::string::npos);
}

TEST_F(GrabPower, TheLinkEffectGrowsOnTheCaughtUnitAndLeavesWhenItsStunEndsEvenIfTheOwnerDied) {
    clearStep();
    Kelvora::Hero& h = heroAt({0, 0, 0});
    auto& foe = enemyAt({0, 0, 6});
    // Part A has a scale of 2 and B the usual 1, so growing both to one common size would show.
    // The scale of 1.5 given to the power applies to the root.
    writeTemplate("Fx/Link", R"({"name": "Link", "children": [{"name": "A", "scale": [2, 2, 2]}, {"name": "B"}]})");
    // The delay of 0.5 s puts the start of the yank at 2 s, so at 1.55 s the caught unit, and the
    // link on it, are still at z = 6.
    grabFrom(h, R"(, "catchLink": "Fx/Link", "catchLinkScale": 1.5, "grabDelayAfterCatch": 0.5)");
    run(1.55);
    engine::GameObject* link = foe.gameObject().findChild("Link");
    ASSERT_NE(link, nullptr) << "on the caught unit";
    EXPECT_LT(glm::length(link->transform().position() - Vec3(0, 1, 6)), 1e-4f) << "one unit above it";
    EXPECT_LT(link->transform().localScale().x, 1.5f) << "growing from 0";
    engine::Handle<engine::GameObject> handle(link);
    // At 2.25 s the link is fully grown. The checks after the owner's death fall at 2.45 s, before
    // the stun ends at 2.5 s, at 2.75 s, while it shrinks, and at 3.35 s, past its removal at 3.25
    // s.
    run(0.7);
    EXPECT_FLOAT_EQ(link->transform().localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(link->findChild("A")->transform().localScale().x, 2.0f) << "each part to its own scale";
    EXPECT_FLOAT_EQ(link->findChild("B")->transform().localScale().x, 1.0f);
    h.Die();
    run(0.2);
    EXPECT_FLOAT_EQ(link->transform().localScale().x, 1.5f) << "until the 1 s stun ends";
    run(0.3);
    ASSERT_TRUE(handle.alive());
    EXPECT_LT(link->transform().localScale().x, 1.5f) << "then shrinking";
    run(0.6);
    EXPECT_FALSE(handle.alive()) << "and gone 0.75 s later";
}

} // namespace
