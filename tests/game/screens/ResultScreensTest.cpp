// The shipped result screens after real attempts: the recap lists the deployed heroes that levelled
// (level, hit points and attack before and after, each power's level), rows popping in one after
// another once the panel is in; the lose screen counts every loss; the win screen counts up the money
// the level earned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

#include "../spine/GameFixture.h"
#include "ScreensFixture.h"
#include "engine/ads/AdView.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"
#include "engine/ui/Text.h"
#include "game/powers/Power.h"
#include "game/screens/HeroRecapSlot.h"
#include "game/screens/HeroRecapUI.h"
#include "game/screens/MenuGame.h"
#include "game/screens/MenuLose.h"
#include "game/screens/MenuWin.h"
#include "game/screens/SkillRecapSlot.h"
#include "game/units/Enemy.h"
#include "game/world/Map.h"
#include "game/world/Step.h"

namespace screens_test {
namespace {

using Kelvora::HeroRecapSlot;
using Kelvora::HeroRecapUI;

// Plays attempts on the shipped scene, ends them by calling Lose or Win directly, and reads the
// texts the result screens show. Most recap tests follow one order: deploy heroes, set their
// stored experience, kill an enemy so that the chosen ones level, then lose and run frames until
// the rows are in. The stored experience decides who levels, so it has to be set before the kill.
// A second fixture loads small templates with one field left out and reads the error text.
class ResultScreens : public MainSceneWorld {
protected:
    /// Boots with Rowan, Wren and Brock owned at the given stored levels, presses play, deploys them.
    void playWithThree(int rowan, int wren, int brock) {
        // Ownership and levels go into the preferences before the boot, so the game starts with
        // them. The three heroes are then deployed in the order Rowan, Wren, Brock, which gives
        // the indices 0, 1 and 2 used by the tests.
        bootWith({540, 1170, "", [=](engine::PreferenceStore& prefs) {
                      prefs.setInt("HEROBrock1", 1);
                      prefs.setInt("HEROLEVELRowan1", rowan);
                      prefs.setInt("HEROLEVELWren1", wren);
                      prefs.setInt("HEROLEVELBrock1", brock);
                  }});
        tap(game().menuHome->bPlay.get());
        deploy(3);
        frames(2);
    }
    // at() throws when fewer heroes were deployed than the test expects, where [] would read past
    // the end.
    Kelvora::Hero& deployed(std::size_t i) { return *player().deployedHeroes.at(i); }
    Kelvora::DataManager& data() { return *Kelvora::KVBehaviour::dataManager(); }
    /// The next kill levels `hero` up (its stored experience one short of its threshold).
    void levelUpOnNextKill(Kelvora::Hero& hero) { data().SetHeroExp(hero.nickName, hero.currentMaxExp() - 1); }
    // The damage is far above an enemy's health, so one call kills. The ASSERT leaves only this
    // helper and the calling test goes on, which is one reason the tests check the levels
    // afterwards.
    void killAnEnemy() {
        Kelvora::Step& step = *game().map()->currentStep;
        ASSERT_FALSE(step.enemies.empty());
        step.enemies.front()->TakeDamages(1e6f);
        frames(2);
    }
    HeroRecapUI& recap(Kelvora::ResultScreen& screen) { return *screen.heroRecapUI; }
    static std::string text(const engine::Handle<engine::ui::Text>& t) { return t ? t->text : "<none>"; }
    static bool shown(const engine::Handle<engine::ui::Text>& t) { return t && t->gameObject().activeSelf(); }
};

TEST_F(ResultScreens, OnlyTheHeroesThatLevelledGetARowPoppingInOneAfterAnotherWithTheirValuesAndPowers) {
    playWithThree(4, 1, 2);
    levelUpOnNextKill(deployed(0)); // Rowan 4 → 5: his first power goes from level 1 to 2
    // One kill levels both Rowan and Brock, so its experience reaches more than one hero. At 0
    // Wren stays well short of her threshold.
    data().SetHeroExp("Wren", 0);   // no level
    levelUpOnNextKill(deployed(2)); // Brock 2 → 3: his powers stay at level 1
    killAnEnemy();
    ASSERT_EQ(deployed(0).level(), 5);
    ASSERT_EQ(deployed(1).level(), 1);
    ASSERT_EQ(deployed(2).level(), 3);

    game().Lose();
    HeroRecapUI& panel = recap(*game().menuLose);
    ASSERT_TRUE(panel.gameObject().activeInHierarchy());
    // Rows come when the panel's 0.5 s pop-in ends, then 0.2 s apart.
    double firstRow = -1, secondRow = -1;
    // Runs single frames to catch the first one in which each row has a scale above zero; a row
    // may already exist at zero scale before it pops. The times stay at -1 if a row never shows,
    // which fails the checks below.
    for (int f = 1; f <= 90; ++f) {
        frames(1);
        const auto& rows = panel.slots();
        if (firstRow < 0 && !rows.empty() && rows[0]->transform().localScale().x > 0.0f) firstRow = f / 60.0;
        if (secondRow < 0 && rows.size() > 1 && rows[1]->transform().localScale().x > 0.0f) secondRow = f / 60.0;
    }
    ASSERT_EQ(panel.slots().size(), 2u) << "Wren gained no level";
    // At 60 frames a second the first row is due near frame 30 and the second 12 frames later. The
    // tolerances allow about 3 frames for the first and 2 for the gap.
    EXPECT_NEAR(firstRow, HeroRecapUI::kPanelPopDuration, 0.06);
    EXPECT_NEAR(secondRow - firstRow, HeroRecapUI::kRowInterval, 0.04);
    EXPECT_NEAR(panel.slots()[1]->transform().localScale().x, 1.0f, 1e-3f) << "popped all the way";

    struct Expect {
        const char* name;
        int levelStart, levelEnd;
        std::vector<std::pair<std::string, std::string>> powers; ///< start, end ("" when it gained none)
    };
    const Expect expected[] = {{"Rowan", 4, 5, {{"1", "2"}, {"1", ""}}}, {"Brock", 2, 3, {{"1", ""}, {"1", ""}}}};
    for (std::size_t r = 0; r < 2; ++r) {
        SCOPED_TRACE(expected[r].name);
        const HeroRecapSlot& row = *panel.slots()[r];
        // Wren has no row, so row 1 belongs to the third deployed hero.
        const Kelvora::Hero& hero = deployed(r == 0 ? 0 : 2);
        EXPECT_EQ(text(row.tHeroNickName), expected[r].name);
        EXPECT_EQ(text(row.tLevelStart), std::to_string(expected[r].levelStart));
        EXPECT_EQ(text(row.tLevelEnd), std::to_string(expected[r].levelEnd));
        // The start value is worked out for the old level. The end value is the hero's live one,
        // as the hero has already reached levelEnd.
        EXPECT_EQ(text(row.tHPStart), std::to_string(int(hero.GetHeroMaxHPAtLevel(expected[r].levelStart))));
        EXPECT_EQ(text(row.tHPEnd), std::to_string(int(hero.maxHP())));
        // Attack is shown as force times ten, cut to a whole number after the multiplication: 2.57
        // gives 25, where cutting first would give 20.
        EXPECT_EQ(text(row.tAtkStart), std::to_string(int(hero.GetHeroForceAtLevel(expected[r].levelStart) * 10.0f)));
        EXPECT_EQ(text(row.tAtkEnd), std::to_string(int(hero.currentForce() * 10.0f)));
        EXPECT_EQ(row.iHeroIcon->sprite, hero.iHero);
        EXPECT_EQ(row.iHeroIconBackground->color, hero.secondaryColor);
        const engine::GameObject& powers = *row.skillRecapSlotParent;
        ASSERT_EQ(powers.childCount(), expected[r].powers.size()) << "one row per power";
        // Children are matched to the hero's powers by position, so the rows have to be in the
        // powers' order and the parent may hold nothing else.
        for (std::size_t p = 0; p < powers.childCount(); ++p) {
            const auto& skill = *powers.child(p).getComponent<Kelvora::SkillRecapSlot>();
            EXPECT_EQ(skill.iPower->sprite, hero.powers[p]->sPower);
            EXPECT_EQ(text(skill.tPowerStart), expected[r].powers[p].first);
            const bool gained = !expected[r].powers[p].second.empty();
            // A power that gained nothing hides its end label and arrow, so the test looks at the
            // active flag and reads the end text only when there was a gain.
            EXPECT_EQ(shown(skill.tPowerEnd), gained) << "power " << p;
            EXPECT_EQ(skill.iPowerArrow->gameObject().activeSelf(), gained) << "power " << p;
            if (gained) {
                EXPECT_EQ(text(skill.tPowerEnd), expected[r].powers[p].second);
            }
        }
    }

    // Hiding the screen destroys every row; the next loss builds them again after the pop-in.
    tap(game().menuLose->bRetry.get());
    // The list and the objects are checked separately: clearing the list alone would leave the old
    // rows in the panel beside the next ones.
    EXPECT_TRUE(panel.slots().empty());
    EXPECT_EQ(panel.content->childCount(), 0u);
}

TEST_F(ResultScreens, AHeroStillOnTheFieldWhenTheLossComesIsRecappedWithTruncatedValues) {
    // After a loss the heroes on the field die one by one, 0.1 s apart, after the screen has come:
    // the second one's levels must still count.
    playWithThree(1, 1, 1);
    data().SetHeroExp("Rowan", 0);
    levelUpOnNextKill(deployed(1));
    data().SetHeroExp("Brock", 0);
    Kelvora::Hero& wren = deployed(1);
    // Both values are chosen so that rounding would show: 25.7 would become 26 and 149.9 would
    // become 150. With no growth per level, reaching level 2 leaves them as they are.
    wren.force = 2.57f;
    wren.addedForcePerLevel = 0.0f;
    wren.maxHPbase = 149.9f;
    wren.addedMaxHPPerLevel = 0.0f;
    killAnEnemy();
    ASSERT_EQ(wren.level(), 2);

    game().Lose();
    HeroRecapUI& panel = recap(*game().menuLose);
    // No frame has run since Lose, so the panel has to be up before the remaining heroes start to
    // die.
    EXPECT_TRUE(panel.gameObject().activeInHierarchy()) << "Wren levelled, though she was still standing";
    // 50 frames are about 0.83 s, past the 0.5 s pop-in after which the first row comes.
    frames(50);
    ASSERT_EQ(panel.slots().size(), 1u);
    const HeroRecapSlot& row = *panel.slots()[0];
    EXPECT_EQ(text(row.tHeroNickName), "Wren");
    EXPECT_EQ(text(row.tAtkEnd), "25") << "2.57 × 10, truncated";
    EXPECT_EQ(text(row.tHPEnd), "149") << "149.9 truncated";
}

TEST_F(ResultScreens, AHeroSentAgainByTheRefillHasOneRowFromItsFirstStartToItsLastEnd) {
    bootWith({540, 1170, "latency=0,countdown=1", {}});
    tap(game().menuHome->bPlay.get());
    deploy(2); // Rowan, Wren
    Kelvora::Hero& first = deployed(0);
    ASSERT_EQ(first.nickName, "Rowan");
    levelUpOnNextKill(first);
    data().SetHeroExp("Wren", 0);
    killAnEnemy();
    ASSERT_EQ(first.level(), 2);
    // Taken from opposite ends, the two calls reach different heroes whether or not a death
    // removes its hero from the list at once.
    player().heroes.back()->Die();
    player().heroes.front()->Die();
    frames(2);

    // Both buttons used and both heroes down: the refill's advert, watched, brings the buttons back.
    Kelvora::MenuGame& screen = menu();
    ASSERT_TRUE(screen.bRefillReward->gameObject().activeInHierarchy());
    tap(screen.bRefillReward.get());
    // About 1.3 s pass before the close button is tapped, and the advert still has to be up by
    // then.
    frames(80);
    auto& sdk = world->services().get<engine::ads::MediationSdk>();
    ASSERT_TRUE(sdk.fullscreenAdVisible());
    tap(sdk.fullscreenAdView()->getComponent<engine::ads::AdView>()->closeButton.get());
    deploy(1);
    // The newest copy is at the back; the list also keeps the heroes deployed before the refill.
    Kelvora::Hero& second = *player().deployedHeroes.back();
    ASSERT_EQ(second.nickName, "Rowan");
    ASSERT_NE(&second, &first) << "a new copy";
    // The first copy went from level 1 to 2 and this one goes from 2 to 3. The recap has to join
    // them by hero, not by object, into one row reading 1 to 3.
    levelUpOnNextKill(second);
    killAnEnemy();
    ASSERT_EQ(second.level(), 3);

    game().Lose();
    frames(50);
    HeroRecapUI& panel = recap(*game().menuLose);
    ASSERT_EQ(panel.slots().size(), 1u) << "Rowan once, Wren gained nothing";
    const HeroRecapSlot& row = *panel.slots()[0];
    EXPECT_EQ(text(row.tLevelStart), "1");
    EXPECT_EQ(text(row.tLevelEnd), "3");
}

TEST_F(ResultScreens, WithNoHeroLevelledTheRecapStaysHidden) {
    playWithThree(1, 1, 1);
    for (std::size_t i = 0; i < 3; ++i) data().SetHeroExp(deployed(i).nickName, 0);
    game().Lose();
    // A full second, longer than the pop-in, so rows that came late would be noticed too.
    frames(60);
    EXPECT_FALSE(recap(*game().menuLose).gameObject().activeInHierarchy());
    EXPECT_TRUE(recap(*game().menuLose).slots().empty());
}

TEST_F(ResultScreens, EveryLossIsCountedAndShownAndAWinLeavesTheCountAlone) {
    play();
    // Losses are compared with the count at the start, so the test does not depend on what the
    // boot stored.
    const int before = data().GetLose();
    for (int i = 1; i <= 2; ++i) {
        game().Lose();
        frames(2);
        EXPECT_EQ(data().GetLose(), before + i);
        EXPECT_EQ(game().menuLose->tLoseCount->text, "LOSSES: " + std::to_string(before + i));
        // Retry leads to the home screen and play starts a new attempt, so the next Lose, or the
        // Win after the loop, ends a running level and not a finished one.
        tap(game().menuLose->bRetry.get());
        tap(game().menuHome->bPlay.get());
    }
    game().Win();
    frames(2);
    EXPECT_EQ(data().GetLose(), before + 2);
}

// The result title sits on a pill: every title, in both languages, is one line whose ends (its
// outline included) stay inside the pill's rounded ends, on small and large screens alike.
TEST_F(ResultScreens, EveryTitleIsOneLineInsideItsPillOnEveryScreen) {
    for (const auto& [width, height] : {std::pair{360, 780}, std::pair{540, 1170}, std::pair{1248, 2688}}) {
        play(width, height);
        game().Win();
        frames(2);
        engine::Transform* banner = game().menuWin->transform().find("Banner");
        ASSERT_NE(banner, nullptr);
        engine::Transform* title = banner->find("Text");
        ASSERT_NE(title, nullptr);
        auto& text = *title->gameObject().getComponent<engine::ui::Text>();
        // The losing titles are also measured on the win screen's banner, by setting each wording
        // on its text.
        for (const char* words : {"LEVEL COMPLETE!", "NIVEAU RÉUSSI !", "LEVEL FAILED", "NIVEAU ÉCHOUÉ"}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + ": " + words);
            text.setText(words);
            frames(1);
            // A headless game does not lay out its screen in every frame, so one frame may leave
            // the old wording's layout. This call brings it up to date before measuring.
            world->services().get<engine::ui::UiService>().updateLayout();
            const engine::PixelRect pill = banner->gameObject().getComponent<engine::ui::RectTransform>()->screenBounds();
            const auto& layout = text.layoutFor(title->gameObject().getComponent<engine::ui::RectTransform>()->rect());
            ASSERT_EQ(layout.lines.size(), 1u);
            // The pill is a straight middle with a half circle at each end. At 400 by 100 the
            // radius is 50 and the straight part reaches 150 from the centre. A title of half
            // width 170 and half height 30 goes 20 into the round end, and hypot(20, 30) is about
            // 36, inside. At half width 195 it would be about 54, outside.
            const float radius = pill.height / 2, straight = pill.width / 2 - radius;
            // The outline is drawn outside the letters, so its width is added to the half width,
            // scaled by the canvas as the text is.
            const float halfWidth = layout.width / 2 + text.outlineWidth * text.canvasScale();
            const float halfHeight = layout.lineHeight / 2;
            const float beyond = std::max(0.0f, halfWidth - straight); // how far a corner reaches into a round end
            EXPECT_LE(std::hypot(beyond, halfHeight), radius) << "the title's corner leaves the pill";
        }
    }
}

TEST_F(ResultScreens, TheWinScreenCountsUpTheMoneyTheLevelEarned) {
    // A purse that is not empty at the start tells the level's 150 from the total of 1150.
    bootWith({540, 1170, "", [](engine::PreferenceStore& prefs) { prefs.setInt("MONEY1", 1000); }});
    tap(game().menuHome->bPlay.get());
    // Added after play was tapped; money that came earlier would belong to the starting sum and
    // not be counted as earned.
    data().AddMoney(150); // what the level's kills paid
    game().Win();
    engine::ui::Text& amount = *game().menuWin->tMoneyEarned;
    EXPECT_EQ(game().menuWin->moneyEarned(), 150) << "money since play started, not the purse";
    EXPECT_EQ(amount.text, "+0");
    // Stops halfway through the count. Only the open range from 0 to 150 is checked, so the count
    // need not run at an even pace.
    frames(int((Kelvora::MenuWin::kCountDelay + Kelvora::MenuWin::kCountDuration * 0.5f) * 60));
    const int halfWay = std::stoi(amount.text.substr(1));
    EXPECT_GT(halfWay, 0);
    EXPECT_LT(halfWay, 150);
    // A whole duration more, though only half of one is left, so the count has surely ended.
    frames(int(Kelvora::MenuWin::kCountDuration * 60) + 2);
    EXPECT_EQ(amount.text, "+150");
}

// ---------------------------------------------------------------------------------------------
// Load rules of the recap's templates, on content written by the test.

class RecapContent : public kelvora_test::GameFixture {
protected:
    /// Loads `json` as "UI/Row" (after a boot on an empty scene); the refusal's text, or "".
    std::string refusalOf(const std::string& json) {
        // UI/Skill is written each time, so a row's reference to it resolves and cannot be the
        // cause of a refusal.
        writeContent({{"Scenes/Empty", R"({"children": []})"}, {"UI/Skill", skill()}, {"UI/Row", json}});
        boot("Scenes/Empty");
        std::string error;
        try {
            content_->loadTemplate("UI/Row");
        } catch (const engine::ContentError& e) {
            // The message is copied because the exception ends with this block. Storing it, and
            // not returning here, lets both outcomes reach the teardown below.
            error = e.what();
        }
        // Ends the game started above, so one test can call this helper many times.
        TearDown();
        return error;
    }
    static std::string skill() {
        return R"({"components": [{"type": "SkillRecapSlot", "tPowerStart": "./S", "tPowerEnd": "./E", "iPowerArrow": "./A", "iPower": "./I"}],
                   "children": [{"name": "S", "components": [{"type": "Text"}]}, {"name": "E", "components": [{"type": "Text"}]},
                                {"name": "A", "components": [{"type": "Image"}]}, {"name": "I", "components": [{"type": "Image"}]}]})";
    }
    /// A hero row with every field but `without`.
    static std::string row(const std::string& without) {
        // Each name serves as both the field and the child object it points to; the second value
        // is the component that child carries.
        const std::vector<std::pair<std::string, std::string>> fields = {
            {"tHeroNickName", "Text"}, {"iHeroIcon", "Image"}, {"iHeroIconBackground", "Image"}, {"tLevelStart", "Text"},
            {"tLevelEnd", "Text"},     {"tHPStart", "Text"},   {"tHPEnd", "Text"},              {"tAtkStart", "Text"},
            {"tAtkEnd", "Text"}};
        std::string refs, children;
        for (const auto& [name, type] : fields) {
            children += std::string(children.empty() ? "" : ", ") + R"({"name": ")" + name + R"(", "components": [{"type": ")" +
                        type + R"("}]})";
            // Only the reference is left out; the child is still made. For tHPEnd the text added
            // is , "tHPEnd": "./tHPEnd". An empty argument matches no field, so the row is whole.
            if (name != without) refs += R"(, ")" + name + R"(": "./)" + name + R"(")";
        }
        if (without != "skillRecapSlotTemplate") refs += R"(, "skillRecapSlotTemplate": "UI/Skill")";
        if (without != "skillRecapSlotParent") refs += R"(, "skillRecapSlotParent": "./Powers")";
        return R"({"components": [{"type": "HeroRecapSlot")" + refs + R"(}], "children": [)" + children +
               R"(, {"name": "Powers"}]})";
    }
};

TEST_F(RecapContent, ARowTemplateWithoutAFieldItWritesIsRefusedWithTheFileAndWhere) {
    // Loading the whole row first shows that the refusals below come from the field left out and
    // not from a mistake in the template.
    EXPECT_EQ(refusalOf(row("")), "") << "a whole row loads";
    for (const char* field : {"tHeroNickName", "iHeroIcon", "tHPEnd", "tAtkStart", "skillRecapSlotTemplate", "skillRecapSlotParent"}) {
        SCOPED_TRACE(field);
        const std::string error = refusalOf(row(field));
        EXPECT_NE(error.find("UI/Row.json"), std::string::npos) << error;
        EXPECT_NE(error.find("HeroRecapSlot needs " + std::string(field)), std::string::npos) << error;
    }
    // Both labels point to the same child, which is enough for them to be set and leaves iPower as
    // the one missing field.
    const std::string noIcon = refusalOf(R"({"components": [{"type": "SkillRecapSlot", "tPowerStart": "./S", "tPowerEnd": "./S",
        "iPowerArrow": "./A"}], "children": [{"name": "S", "components": [{"type": "Text"}]}, {"name": "A", "components": [{"type": "Image"}]}]})");
    EXPECT_NE(noIcon.find("SkillRecapSlot needs iPower"), std::string::npos) << noIcon;
    const std::string noRowTemplate = refusalOf(R"({"components": [{"type": "HeroRecapUI", "content": "."}]})");
    EXPECT_NE(noRowTemplate.find("HeroRecapUI needs heroRecapSlotTemplate"), std::string::npos) << noRowTemplate;
}

} // namespace
} // namespace screens_test
