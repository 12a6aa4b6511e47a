// Fury: the boost by power level, stacking and exact restore, the casting pause, and its effects.
#include "CastFixture.h"

#include "engine/anim/Animator.h"
#include "game/powers/Fury.h"

using namespace kelvora_test;
using engine::Vec3;

namespace {

// With no fields given, the defaults apply: no casting pause, and a boost that is over by 5.1 s.
const char* const kFury = R"({"components": [{"type": "Fury"}]})";

// The tests compare exact values before, during and after the boost, so they all start from the
// same base: force 1, speed 3.5 and an attack pause of 0.75 s.
class FuryPower : public CastFixture {
protected:
    Kelvora::Hero& caster() {
        clearStep();
        Kelvora::Hero& h = heroAt({0, 0, 0});
        // Both values are fixed here because the expected results derive from them: speed 3.5
        // doubles to 7, and the pause of 0.75 s halves to 0.375.
        h.speed = 3.5f;
        h.attackCD = 0.75f;
        return h;
    }
    static float animatorSpeed(const Kelvora::Hero& h) { return h.animator()->speed; }
};

// Each level adds half a point to the force factor: 2 at level 1, 2.5 at level 2 and 3 at level 3.
struct LevelCase {
    int powerLevel;
    float force; // during the boost, from a base force of 1
};

class FuryLevels : public FuryPower, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(FuryLevels, BoostsForceSpeedAnimationAndAttackPauseThenRestoresThem) {
    Kelvora::Hero& h = caster();
    // The level is set in slot 0, the same ID the power is fired with, and before firing, since
    // the factor is applied once when the boost starts.
    data().SetPowerLevel(h.nickName, 0, GetParam().powerLevel);
    fire<Kelvora::Fury>(h, "Powers/Fury", kFury, 0);
    run(0.1);
    EXPECT_TRUE(h.isActive) << "no casting pause by default: it walks again boosted";
    EXPECT_FLOAT_EQ(h.force, GetParam().force);
    EXPECT_FLOAT_EQ(h.speed, 7.0f);
    EXPECT_FLOAT_EQ(h.agent()->speed, 7.0f);
    EXPECT_FLOAT_EQ(animatorSpeed(h), 2.0f);
    EXPECT_FLOAT_EQ(h.attackCD, 0.375f);
    // The clock now stands at 5.1 s, just past the default duration.
    run(5.0);
    EXPECT_FLOAT_EQ(h.force, 1.0f);
    EXPECT_FLOAT_EQ(h.speed, 3.5f);
    EXPECT_FLOAT_EQ(h.agent()->speed, 3.5f);
    EXPECT_FLOAT_EQ(animatorSpeed(h), 1.0f);
    EXPECT_FLOAT_EQ(h.attackCD, 0.75f);
}

INSTANTIATE_TEST_SUITE_P(PowerLevels, FuryLevels,
                         ::testing::Values(LevelCase{1, 2.0f}, LevelCase{2, 2.5f}, LevelCase{3, 3.0f}),
                         [](const auto& c) { return "Level" + std::to_string(c.param.powerLevel); });

TEST_F(FuryPower, TwoFuriesStackByMultiplicationAndEachUndoesOnlyItsOwn) {
    Kelvora::Hero& h = caster();
    data().SetPowerLevel(h.nickName, 0, 2);
    // The ID -1 makes this the entry power, which counts as level 1 although button 0 is at level
    // 2. It starts first and also ends first, so its end falls within the other boost.
    fire<Kelvora::Fury>(h, "Powers/EntryFury", R"({"components": [{"type": "Fury", "duration": 3}]})", -1);
    fire<Kelvora::Fury>(h, "Powers/Fury", kFury, 0);
    run(0.1);
    EXPECT_FLOAT_EQ(h.force, 5.0f) << "2 (entry, level 1) x 2.5 (button, level 2)";
    EXPECT_FLOAT_EQ(h.speed, 14.0f);
    EXPECT_FLOAT_EQ(h.attackCD, 0.1875f);
    EXPECT_FLOAT_EQ(animatorSpeed(h), 4.0f);
    // At 3.1 s only the entry fury is over. Its own factor is taken out again, 5 / 2 = 2.5;
    // putting back a force saved at its start would give 1 and wipe out the boost still running.
    run(3.0);
    EXPECT_FLOAT_EQ(h.force, 2.5f) << "the entry fury has ended";
    EXPECT_FLOAT_EQ(h.speed, 7.0f);
    EXPECT_FLOAT_EQ(h.attackCD, 0.375f);
    EXPECT_FLOAT_EQ(animatorSpeed(h), 2.0f);
    run(2.0);
    EXPECT_FLOAT_EQ(h.force, 1.0f);
    EXPECT_FLOAT_EQ(h.speed, 3.5f);
    EXPECT_FLOAT_EQ(h.attackCD, 0.75f);
    EXPECT_FLOAT_EQ(animatorSpeed(h), 1.0f);
}

TEST_F(FuryPower, ALevelUpDuringTheBoostStillGivesBackTheFormerForce) {
    Kelvora::Hero& h = caster();
    data().SetPowerLevel(h.nickName, 0, 2);
    auto& fury = fire<Kelvora::Fury>(h, "Powers/Fury", kFury, 0);
    run(1.0);
    EXPECT_FLOAT_EQ(h.force, 2.5f);
    data().SetPowerLevel(h.nickName, 0, 4);
    // At level 4 the factor now reads 3.5, but the running boost was made with 2.5. Dividing by
    // the fresh value would leave 2.5 / 3.5, about 0.71, instead of 1.
    EXPECT_FLOAT_EQ(fury.currentForceMultiplier(), 3.5f) << "the level is read afresh";
    run(4.5);
    EXPECT_FLOAT_EQ(h.force, 1.0f) << "the factor divided out is the one multiplied in";
}

TEST_F(FuryPower, TheOwnerStandsThroughTheCastingPauseAndIsBoostedForTheDurationAfterIt) {
    Kelvora::Hero& h = caster();
    // The hero is activated first, so that finding it inactive after the fire shows the power
    // stopped it.
    h.Activate();
    fire<Kelvora::Fury>(h, "Powers/SlowFury",
                        R"({"components": [{"type": "Fury", "delayToStart": 1, "duration": 2}]})", 0);
    EXPECT_FALSE(h.isActive) << "stopped at once";
    // The pause ends at 1 s and the boost at 3 s. The checks fall at 0.95, 1.05, 2.9 and 3.0 s,
    // close to either side of the start and near the end.
    run(0.95);
    EXPECT_FALSE(h.isActive);
    EXPECT_FLOAT_EQ(h.force, 1.0f) << "no boost during the pause";
    run(0.1);
    EXPECT_TRUE(h.isActive);
    EXPECT_FLOAT_EQ(h.force, 2.0f);
    run(1.85);
    EXPECT_FLOAT_EQ(h.force, 2.0f) << "2 s from the start of the boost, not from the activation";
    run(0.1);
    EXPECT_FLOAT_EQ(h.force, 1.0f);
}

TEST_F(FuryPower, TheAuraShrinksAfterTheDurationAndIsGoneTwiceItPlusHalfASecondAfterTheStart) {
    Kelvora::Hero& h = caster();
    // The glow is placed on each eye anchor, so the hero needs anchors for this part of the effect
    // to show.
    addEyes(h);
    writeTemplate("Fx/Aura", R"({"name": "Aura"})");
    writeTemplate("Fx/EyeGlow", R"({"name": "EyeGlow"})");
    fire<Kelvora::Fury>(h, "Powers/AuraFury", R"({"components": [{"type": "Fury", "duration": 2,
        "fxBoost": "Fx/Aura", "fxEyesBoost": "Fx/EyeGlow"}]})", 0);
    run(kFrame);
    engine::GameObject* aura = h.gameObject().findChild("Aura");
    ASSERT_NE(aura, nullptr) << "a child of the owner";
    for (const auto& eye : h.eyesPos) EXPECT_NE(eye->findChild("EyeGlow"), nullptr) << eye->name();
    // The handle can still be asked after the aura is destroyed; the plain pointer is used only
    // while the aura is known to exist.
    engine::Handle<engine::GameObject> auraHandle(aura);
    run(2.0 - kFrame - 0.05);
    EXPECT_EQ(aura->transform().localScale(), Vec3(1.0f)) << "full size for the whole boost";
    run(0.3);
    EXPECT_LT(aura->transform().localScale().x, 1.0f) << "shrinking after the duration";
    for (const auto& eye : h.eyesPos) EXPECT_EQ(eye->findChild("EyeGlow"), nullptr) << "eye glows last the duration";
    run(0.35);
    EXPECT_FLOAT_EQ(aura->transform().localScale().x, 0.01f) << "shrunk within 0.5 s";
    // 2.6 s is the time run so far, so this brings the clock to 4.45 s, just before the removal at
    // 2 x 2 + 0.5 = 4.5 s. The next step goes to 4.65 s.
    run(4.45 - 2.6);
    EXPECT_TRUE(auraHandle.alive()) << "kept, shrunk, for another duration";
    run(0.2);
    EXPECT_FALSE(auraHandle.alive()) << "gone 2 x 2 + 0.5 s after the start";
}

TEST_F(FuryPower, ATemplateThatCouldNotUndoItsBoostIsRefusedAtLoad) {
    // The boost is undone by taking its factors out again, which is impossible for a factor of 0.
    // Each of the four is tried alone, with the others at their defaults.
    for (const char* field : {"speedMultiplier", "animatorSpeedMultiplier", "attackDelayMultiplier", "forceMultiplier"}) {
        const std::string path = std::string("Powers/Bad") + field;
        writeTemplate(path, std::string(R"({"components": [{"type": "Fury", ")") + field + R"(": 0}]})");
        EXPECT_NE(loadError(path).find("Fury needs"), std::string::npos) << field;
    }
}

} // namespace
