// How the shipped maps end: hostages (who they may be, which bargain), the bosses of the last steps
// and what each boss fires; and the in-game screen's deal, boss bar and money counter wired.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/GameModule.h"
#include "game/core/KVBehaviour.h"
#include "game/core/MapCount.h"
#include "game/screens/DarkBossHPBar.h"
#include "game/screens/MenuGame.h"
#include "game/screens/UIMoney.h"
#include "game/units/DarkHero.h"
#include "game/units/Hostage.h"
#include "game/world/Step.h"

namespace {

using engine::GameObject;

// Loads the shipped content itself, not test data, so these tests fail when a map or screen is
// edited against the rules below. The slots are reset before and after each test because they
// outlive the world and would otherwise carry over into the next test.
class Endings : public ::testing::Test {
protected:
    void SetUp() override {
        Kelvora::KVBehaviour::ResetSlots();
        // The screen and the content library have to be in place before the game world is
        // installed, which takes the library as an argument.
        world_.services().emplace<engine::Screen>();
        content_ = &world_.services().emplace<engine::ContentLibrary>(world_, KELVORA_ASSET_DIR);
        Kelvora::installGameWorld(world_, *content_);
    }
    void TearDown() override { Kelvora::KVBehaviour::ResetSlots(); }

    int mapCount() { return content_->load<Kelvora::MapCount>("MapCount", "Maps/MapCount")->numberMaps; }
    // Maps are numbered from 0, so the last one is mapCount() - 1. The tests inspect the loaded
    // template directly and do not play the map.
    GameObject& map(int i) { return content_->loadTemplate("Maps/Map" + std::to_string(i)); }

    engine::World world_;
    engine::ContentLibrary* content_ = nullptr;
};

TEST_F(Endings, MostMapsEndWithAHostageAmongTheLockedHeroesAndTwoOfThemBargain) {
    const std::set<std::string> starters = {"Rowan", "Wren"};
    const std::set<std::string> locked = {"Brock", "Vex", "Tarn", "Ozric", "Goldie"};
    int hostages = 0, bargaining = 0;
    // Collects the possible heroes of all maps, so that the final comparison can tell whether a
    // locked hero is offered nowhere.
    std::set<std::string> candidates;
    for (int i = 0; i < mapCount(); ++i) {
        SCOPED_TRACE("Map" + std::to_string(i));
        const auto found = map(i).getComponentsInChildren<Kelvora::Hostage>(true);
        // At most one hostage per map. A map without one is allowed and skipped, and the totals
        // after the loop make sure that enough maps have one.
        ASSERT_LE(found.size(), 1u);
        if (found.empty()) continue;
        const Kelvora::Hostage& h = *found.front();
        ++hostages;
        bargaining += h.bargains ? 1 : 0;
        ASSERT_NE(h.gameObject().getComponentInParent<Kelvora::Step>(), nullptr);
        // The last step is found by its name: a map with five steps has Step0 to Step4, so the
        // hostage has to sit below Step4.
        EXPECT_EQ(h.gameObject().getComponentInParent<Kelvora::Step>()->gameObject().name(),
                  "Step" + std::to_string(map(i).getComponentsInChildren<Kelvora::Step>(true).size() - 1))
            << "it waits after the last step";
        // Checked for every hostage, including those that do not bargain.
        EXPECT_TRUE(h.hostageRich->isRich);
        EXPECT_EQ(h.hostageRich->nickName, "Goldie");
        for (const auto& c : h.possibleHeroes) {
            EXPECT_EQ(starters.count(c->nickName), 0u) << c->nickName << " is owned from the start";
            EXPECT_EQ(locked.count(c->nickName), 1u) << c->nickName;
            candidates.insert(c->nickName);
        }
    }
    EXPECT_GE(hostages, 7);
    EXPECT_GE(bargaining, 2);
    // Equality works in both directions: no hero outside the locked set may appear, and none of
    // the locked ones may be left out.
    EXPECT_EQ(candidates, locked) << "every locked hero can be met";
}

TEST_F(Endings, AMidGameMapAndTheLastOneEndWithABossThatFiresAPowerAtEachThreshold) {
    // Filled in ascending map order, so front() is the earliest boss map and back() the latest.
    // The checks after the loop depend on that.
    std::vector<int> bossMaps;
    std::set<std::string> looks;
    for (int i = 0; i < mapCount(); ++i) {
        const auto bosses = map(i).getComponentsInChildren<Kelvora::DarkHero>(true);
        if (bosses.empty()) continue;
        SCOPED_TRACE("Map" + std::to_string(i));
        bossMaps.push_back(i);
        ASSERT_EQ(bosses.size(), 1u);
        const Kelvora::DarkHero& boss = *bosses.front();
        const auto steps = map(i).getComponentsInChildren<Kelvora::Step>(true);
        // Compares the step objects themselves, so the boss must belong to the last step in the
        // order the search returns them.
        EXPECT_EQ(boss.gameObject().getComponentInParent<Kelvora::Step>(), steps.back()) << "it guards the last step";
        EXPECT_TRUE(boss.isEnemy);
        EXPECT_GE(boss.activatePowerBelowHPRatio.size(), 2u);
        EXPECT_LE(boss.activatePowerBelowHPRatio.size(), 3u);
        // Reading the list backwards must give ascending values, which means descending from the
        // front. Thresholds of 0.7 and 0.4, for instance, read backwards as 0.4 and 0.7 and pass.
        EXPECT_TRUE(std::is_sorted(boss.activatePowerBelowHPRatio.rbegin(), boss.activatePowerBelowHPRatio.rend()))
            << "thresholds are consumed from the front, highest first";
        // Both ends are excluded: a threshold is a real fraction of the boss's health, never full
        // or empty.
        for (float t : boss.activatePowerBelowHPRatio) {
            EXPECT_GT(t, 0.0f);
            EXPECT_LT(t, 1.0f);
        }
        for (const auto& aura : boss.auraVFX) {
            ASSERT_TRUE(aura);
            EXPECT_FALSE(aura->playOnAwake) << "an aura shows only once its power has fired";
            EXPECT_TRUE(aura->looping);
        }
        EXPECT_TRUE(boss.iHero) << "the boss bar shows its portrait";
        EXPECT_GT(boss.moneyValueMin, 100) << "a boss pays more than an enemy";
        // A set keeps a repeated name only once, so two bosses sharing a nickName would leave it
        // smaller than bossMaps.
        looks.insert(boss.nickName);
    }
    // Must be an ASSERT, since front() and back() below are undefined on an empty vector.
    ASSERT_GE(bossMaps.size(), 2u);
    EXPECT_EQ(bossMaps.back(), mapCount() - 1) << "the last map ends with a boss";
    // With the check above this makes the first and last boss maps different, and the next line
    // keeps bosses out of maps 0 and 1.
    EXPECT_LT(bossMaps.front(), mapCount() - 1);
    EXPECT_GT(bossMaps.front(), 1) << "a mid-game boss";
    EXPECT_EQ(looks.size(), bossMaps.size()) << "each boss looks its own";
}

TEST_F(Endings, TheInGameScreenWiresTheDealTheBossBarAndTheMoneyCounter) {
    GameObject& screen = content_->loadTemplate("UI/Screens/MenuGame");
    const auto* menu = screen.getComponent<Kelvora::MenuGame>();
    ASSERT_NE(menu, nullptr);
    // Goes through the addresses of the references, which lets one loop name the failing check for
    // all of them. It asserts because the buttons are dereferenced further down.
    for (const auto* b : {&menu->bRecruitReward, &menu->bNoThanks, &menu->bRemove, &menu->bAdd, &menu->bPropose, &menu->bReveal})
        ASSERT_TRUE(*b);
    ASSERT_TRUE(menu->tProposeDollars);
    ASSERT_TRUE(menu->tWich);
    ASSERT_TRUE(menu->bubbleWich);
    ASSERT_TRUE(menu->MenuSuitcase);
    // Only these four are required to sit inside the suitcase menu. The remove and reveal buttons
    // just have to be wired.
    for (const auto* b : {&menu->bRecruitReward, &menu->bNoThanks, &menu->bAdd, &menu->bPropose})
        EXPECT_TRUE((*b)->transform().isChildOf(menu->MenuSuitcase->transform())) << (*b)->gameObject().hierarchyPath();
    // Looks at the button's own active flag, so the result does not depend on whether the suitcase
    // around it is shown.
    EXPECT_FALSE(menu->bRecruitReward->gameObject().activeSelf()) << "the way out shows only after a refusal";
    EXPECT_FALSE(menu->bNoThanks->gameObject().activeSelf());
    // Asserted before the bar's own references are read through it.
    ASSERT_TRUE(menu->darkBossHPBar);
    EXPECT_FALSE(menu->darkBossHPBar->gameObject().activeSelf()) << "hidden until a boss shows it";
    EXPECT_TRUE(menu->darkBossHPBar->slider && menu->darkBossHPBar->subSlider && menu->darkBossHPBar->iUnit);
    // Exactly one counter per screen: none would leave the money unseen, and a second would show
    // it twice. The home screen is held to the same rule.
    EXPECT_EQ(screen.getComponentsInChildren<Kelvora::UIMoney>(true).size(), 1u);
    EXPECT_EQ(content_->loadTemplate("UI/Screens/MenuHome").getComponentsInChildren<Kelvora::UIMoney>(true).size(), 1u);
}

} // namespace
