// The boss: its powers at their thresholds with the aura that goes with each, its targeting, its death
// (paid once, handed over 2 s later), the bar it shows, and its load rules.
#include "RewardsFixture.h"

#include "engine/core/Log.h"
#include "game/core/DataManager.h"

namespace {

using kelvora_test::RewardsFixture;
using kelvora_test::stateOf;

// Hurts a boss of 100 HP in a playing game and checks the powers it fires, the target it picks,
// the reward for its death and the bar on screen. In the attack tests the damage comes first, then
// Activate lets the boss act and frames are run one at a time. The bar tests create the boss
// before play starts, because that is when the bar is shown and takes its maximum.
class Boss : public RewardsFixture {};

// One attack start uses up one threshold at most, so a boss already below both needs two starts to
// fire both powers. Fired powers stay in the list, hence the counts 1, 2 and 2 again.
TEST_F(Boss, OneHitPastTwoThresholdsFiresBothPowersOnConsecutiveAttackStartsAndSwitchesTheAura) {
    startPlaying();
    clearStep();
    heroAt({0, 0, 2});
    auto& boss = bossAt({0, 0, 0}, {0.5f, 0.25f});
    auto& animator = animatorWithTriggers(boss.gameObject(), {"Special0", "Special1", "Attack"});
    // Both hits land before Activate, so no attack starts between them: the ratio goes from 0.6 to
    // 0.2 unseen.
    boss.TakeDamages(40.0f); // 60 of 100: above both thresholds
    boss.TakeDamages(40.0f); // 20: below both
    engine::LogCapture log(world_->log());
    boss.Activate();
    run(kFrame);
    auto fired = darkPowers(boss);
    ASSERT_EQ(fired.size(), 1u) << "the first attack start fires power 0";
    EXPECT_TRUE(fired[0]->isDarkPower);
    EXPECT_EQ(fired[0]->owner.get(), &boss);
    EXPECT_EQ(fired[0]->powerID, 0) << "the boss leaves the copy's identifier at 0";
    EXPECT_TRUE(log.contains("GO "));
    EXPECT_EQ(stateOf(&animator), "Special0");
    EXPECT_TRUE(boss.auraVFX[0]->isPlaying());
    EXPECT_EQ(boss.currentIndex(), 1);

    run(kFrame);
    fired = darkPowers(boss);
    ASSERT_EQ(fired.size(), 2u) << "the next frame's attack start fires power 1: a power use starts no attack";
    EXPECT_EQ(stateOf(&animator), "Special1");
    EXPECT_FALSE(boss.auraVFX[0]->isPlaying()) << "the first aura stops when the second starts";
    EXPECT_TRUE(boss.auraVFX[1]->isPlaying());
    // A threshold is removed when its power fires, which keeps the power from firing again while
    // the HP stays low.
    EXPECT_TRUE(boss.activatePowerBelowHPRatio.empty());

    run(kFrame);
    EXPECT_EQ(darkPowers(boss).size(), 2u) << "no threshold left: an ordinary attack";
    EXPECT_EQ(stateOf(&animator), "Attack");
}

// 50 of 100 is a ratio of 0.5, not below 0.5. The threshold is not used up and stays in the list.
TEST_F(Boss, AtExactlyItsThresholdTheBossAttacksNormally) {
    startPlaying();
    clearStep();
    heroAt({0, 0, 2});
    auto& boss = bossAt({0, 0, 0}, {0.5f});
    auto& animator = animatorWithTriggers(boss.gameObject(), {"Special0", "Attack"});
    boss.TakeDamages(50.0f);
    boss.Activate();
    run(kFrame);
    EXPECT_TRUE(darkPowers(boss).empty()) << "the test is strictly below";
    EXPECT_EQ(stateOf(&animator), "Attack");
    EXPECT_EQ(boss.activatePowerBelowHPRatio.size(), 1u);
}

// SearchTarget is called by hand after each move, so the choice is made at known distances and not
// after frames in which units may walk.
TEST_F(Boss, ItGoesForTheNearestLivingHeroAndForTheAvatarWhenNoneIsOnTheField) {
    startPlaying();
    clearStep();
    auto& boss = bossAt({0, 0, 0}, {});
    boss.Activate();
    EXPECT_EQ(boss.target(), &avatar().gameObject()) << "no hero on the field";
    auto& far = heroAt({0, 0, 9}, "Far");
    auto& near = heroAt({0, 0, 6}, "Near");
    boss.SearchTarget(nullptr);
    EXPECT_EQ(boss.target(), &near.gameObject());
    // 6 / 1.33 = 4.51: the current target stays against a hero at 5.
    near.transform().setPosition({0, 0, 6});
    far.transform().setPosition({0, 0, 5});
    boss.SearchTarget(nullptr);
    EXPECT_EQ(boss.target(), &near.gameObject());
    // Naming the other hero does not get round the rule: at 5 it is still not near enough to
    // replace the current target.
    boss.SearchTarget(&far);
    EXPECT_EQ(boss.target(), &near.gameObject());
    near.Die();
    boss.SearchTarget(nullptr);
    EXPECT_EQ(boss.target(), &far.gameObject()) << "a dead target is dropped";
}

// The reward lies between 50 and 74, so the test keeps the amount first paid and compares it again
// after a second blow.
TEST_F(Boss, ItsDeathPaysOnceAndHandsOverTwoSecondsLater) {
    startPlaying();
    clearStep();
    auto& hero = heroAt({0, 0, 30});
    auto& boss = bossAt({0, 0, 0}, {});
    boss.expValue = 7;
    int drops = 0;
    // The signal is static and shared by all units, so this counts drops from any of them; only
    // the boss dies here.
    const auto dropped = Kelvora::UnitCharacter::OnMoneyDropped.connect([&](const engine::Vec3&, int) { ++drops; });
    run(kFrame);
    const int before = data().GetMoney();
    boss.TakeDamages(1000.0f);
    const int paid = data().GetMoney() - before;
    EXPECT_GE(paid, 50);
    EXPECT_LT(paid, 75);
    EXPECT_EQ(data().GetHeroExp(hero.nickName), 7);
    EXPECT_FALSE(boss.gameObject().activeSelf());
    EXPECT_EQ(boss.gameObject().layer(), Kelvora::Layers::kDeadUnits);
    EXPECT_TRUE(step().enemies.empty());
    boss.TakeDamages(1000.0f);
    EXPECT_EQ(data().GetMoney() - before, paid) << "paid once";
    EXPECT_EQ(data().GetHeroExp(hero.nickName), 7);
    EXPECT_EQ(drops, 1);
    // 1.9 s falls short of the 2 s delay, and the next 0.2 s passes it.
    run(1.9);
    EXPECT_EQ(map().stepCount, 0);
    run(0.2);
    EXPECT_EQ(map().stepCount, 1) << "the next step 2 s after the last enemy of the step died";
}

// After the first hit the checks fall at 0.18 s, when only the front bar has moved, and at 0.33 s,
// when the trailing bar is between 100 and 70.
TEST_F(Boss, ItsBarShowsWhenPlayStartsAndFollowsEachHitWithATrailingPart) {
    auto& boss = bossAt({0, 40, 0}, {});
    startPlaying();
    Kelvora::DarkBossHPBar& bar = *menu().darkBossHPBar;
    ASSERT_TRUE(bar.gameObject().activeInHierarchy()) << "the boss shows its bar when play starts";
    EXPECT_EQ(bar.currentOwner(), &boss);
    engine::ui::Slider& front = *bar.slider;
    engine::ui::Slider& trail = *bar.subSlider;
    EXPECT_EQ(front.maxValue, 100.0f);
    EXPECT_EQ(trail.value, 100.0f);

    boss.TakeDamages(30.0f);
    run(0.15 + 2 * kFrame);
    EXPECT_NEAR(front.value, 70.0f, 0.01f) << "the front bar is there within 0.15 s";
    EXPECT_NEAR(trail.value, 100.0f, 0.01f) << "the trailing bar waits 0.25 s";
    run(0.15);
    EXPECT_LT(trail.value, 100.0f);
    EXPECT_GT(trail.value, 70.0f);
    // A hit while the trailing bar moves restarts both from the values shown now.
    const float trailShown = trail.value;
    // The new goal for both bars is 70 - 20 = 50. The trailing bar must hold the value it showed
    // when hit; a restart from 100 or 70 would appear as a jump.
    boss.TakeDamages(20.0f);
    run(2 * kFrame);
    EXPECT_NEAR(trail.value, trailShown, 0.01f) << "the trailing bar waits again";
    run(0.75);
    EXPECT_NEAR(front.value, 50.0f, 0.01f);
    EXPECT_NEAR(trail.value, 50.0f, 0.01f);

    boss.TakeDamages(80.0f); // dies at -30: the bar shows empty and stays
    run(1.0);
    EXPECT_EQ(bar.currentOwner(), nullptr);
    EXPECT_NEAR(front.value, 0.0f, 0.01f);
    EXPECT_TRUE(bar.gameObject().activeInHierarchy()) << "frozen on screen until play ends";
    // The boss's death releases the owner but leaves the bar up; only the end of play hides and
    // refills it.
    game().Win();
    run(kFrame);
    EXPECT_FALSE(bar.gameObject().activeSelf());
    EXPECT_EQ(front.value, 100.0f) << "refilled for the next boss";
    EXPECT_EQ(trail.value, 100.0f);
}

// One kill fills the 5 experience needed and lifts the maximum from 100 to 110. Both sliders took
// theirs at the start of play and are not set again.
TEST_F(Boss, LevelUpsRaiseItsMaximumWhileTheBarKeepsTheOneItWasSetUpWith) {
    auto& boss = bossAt({0, 40, 0}, {});
    boss.baseMaxExp = 5;
    startPlaying();
    Kelvora::DarkBossHPBar& bar = *menu().darkBossHPBar;
    ASSERT_EQ(bar.slider->maxValue, 100.0f);
    auto& foe = enemyAt({0, 0, 60}, 1.0f);
    run(kFrame);
    foe.TakeDamages(5.0f); // 5 experience: the boss gains a level
    EXPECT_EQ(boss.level(), 2);
    EXPECT_EQ(boss.maxHP(), 110.0f);
    EXPECT_EQ(boss.currentForce(), boss.force + boss.addedForcePerLevel);
    EXPECT_EQ(bar.slider->maxValue, 100.0f);
    EXPECT_EQ(bar.subSlider->maxValue, 100.0f);
}

TEST_F(Boss, ABossWithFewerPowersOrAurasThanThresholdsIsRefusedAtLoad) {
    fxTemplate("Fx/Ball");
    // Both arguments are whole JSON arrays as text. The two thresholds are fixed, so each refused
    // template differs from the good one in a single array.
    auto bossJson = [](const std::string& powers, const std::string& auras) {
        return R"({"components": [{"type": "DarkHero", "nickName": "Dark", "isEnemy": true, "fxDie": "Fx/Ball",
            "activatePowerBelowHPRatio": [0.5, 0.25], "powers": )" + powers + R"(, "auraVFX": )" + auras + R"(},
            {"type": "NavMeshAgent"}, {"type": "NavMeshObstacle"}, {"type": "Animator"}],
            "children": [{"name": "Aura0", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
                         {"name": "Aura1", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]})";
    };
    // The good template is the control: it shows that everything else loads, so the refusals below
    // come from the short array.
    writeTemplate("Bosses/Good", bossJson(R"(["Powers/Plain", "Powers/Plain"])", R"(["./Aura0", "./Aura1"])"));
    writeTemplate("Bosses/FewPowers", bossJson(R"(["Powers/Plain"])", R"(["./Aura0", "./Aura1"])"));
    writeTemplate("Bosses/FewAuras", bossJson(R"(["Powers/Plain", "Powers/Plain"])", R"(["./Aura0"])"));
    EXPECT_EQ(loadError("Bosses/Good"), "");
    for (const auto& [path, field] : {std::pair{"Bosses/FewPowers", "powers"}, {"Bosses/FewAuras", "auraVFX"}}) {
        const std::string error = loadError(path);
        EXPECT_NE(error.find(std::string(path) + ".json"), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("1 ") + field + " for 2 thresholds in activatePowerBelowHPRatio"), std::string::npos)
            << error;
    }
}

} // namespace
