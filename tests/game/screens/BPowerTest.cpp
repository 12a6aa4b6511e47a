// The power buttons of a hero card, on the shipped card and button templates, pressed through the
// input path: which power a button fires, its cooldown, the first-map pulse, the advert unlock and a
// power that a level-up unlocks while the map is played.
#include "../rules/UnitFixture.h"
#include "../spine/ScriptedAds.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/InputService.h"
#include "engine/input/SyntheticPointer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/powers/Power.h"
#include "game/screens/BPower.h"
#include "game/screens/UIHero.h"

namespace kelvora_test {
ENGINE_DEFINE_COMPONENT(ScriptedAds, Kelvora::Kitbase::AdsManager, "TestScriptedAds") {}
} // namespace kelvora_test

namespace {

using Kelvora::BPower;
using Kelvora::Hero;
using Kelvora::Power;
using Kelvora::UIHero;
using kelvora_test::ScriptedAds;

// Tests here build a hero with cardFor(), find its buttons with buttonsOf(), tap them with press()
// and read the outcome from fired(), the button's fields or the stored data. Adverts stay open
// until a test ends them through `ads`.
class PowerButtons : public kelvora_test::UnitFixture {
protected:
    // Takes the place of UnitFixture::SetUp rather than extending it: the scene needs a canvas and
    // the content folder needs the UI templates before boot(), and the base version boots at its
    // end.
    void SetUp() override {
        std::map<std::string, std::string> files{{"Maps/MapCount", R"({"numberMaps": 1})"}};
        files["Maps/Map0"] = kelvora_test::mapJson(2);
        std::string scene = kelvora_test::sceneJson(0);
        // rfind finds the last ']' in the scene text, so the canvas object goes in at the end of
        // the list that closes last. The inserted text starts with a comma and so relies on that
        // list already having an element.
        scene.insert(scene.rfind(']'), R"(, {"name": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                                                         {"type": "CanvasScaler", "matchWidthOrHeight": 0.69}]})");
        files["Scenes/Test"] = scene;
        // The two cooldowns differ on purpose: fired() reports the cooldown of each copy, which
        // tells a Quick (4) from a Slow (6).
        files["Powers/Quick"] = R"({"components": [{"type": "Power", "cooldown": 4}]})";
        files["Powers/Slow"] = R"({"components": [{"type": "Power", "cooldown": 6}]})";
        writeContent(files);
        // The shipped card and button templates, with the shapes, fonts and pictures they use.
        std::filesystem::copy(KELVORA_ASSET_DIR "/UI", root_ / "UI", std::filesystem::copy_options::recursive);
        boot();
        // A known portrait size for the tests that do not choose one; the two layout tests resize
        // again for each case.
        world_->services().get<engine::Screen>().resize(540, 1170);
        run(2.0 / 60.0);
        game().setState(Kelvora::Game::States::Playing);
        run(1.0 / 60.0);
        ads = &world_->createObject("ScriptedAds").addComponent<ScriptedAds>();
    }

    /// A hero with the given button powers (and maximum hit points), its card shown on the canvas and
    /// its power buttons made, as its deployment clip makes them.
    UIHero& cardFor(const std::vector<std::string>& powers, float maxHP = 10.0f, const std::string& nick = "Ace") {
        // heroAt() does not fit here because it activates the hero before returning. The hit
        // points and the power list have to be in place before setActive(true) runs the creation
        // steps.
        engine::GameObject& o = world_->createObject(nick, &map().gameObject());
        o.setActive(false);
        o.addComponent<engine::NavMeshAgent>();
        o.addComponent<engine::Animator>();
        auto& h = o.addComponent<Hero>();
        h.nickName = nick;
        h.maxHPbase = maxHP;
        // The list holds the Power component of the loaded template, not a copy in the world.
        // Position in `powers` is the power's index everywhere else: in UnlockPower,
        // CheckOwnedPower and powerID.
        for (const std::string& p : powers) h.powers.emplace_back(content_->loadTemplate(p).getComponent<Power>());
        o.setActive(true);
        player().heroes.emplace_back(&h);
        engine::GameObject* canvas = world_->find("UI");
        // EXPECT, not ASSERT: the ASSERT macros return without a value, which does not compile in
        // a function that returns a reference.
        EXPECT_NE(canvas, nullptr);
        UIHero* card = world_->instantiate(content_->loadTemplate("UI/Cards/HeroCard"), canvas).getComponent<UIHero>();
        EXPECT_NE(card, nullptr);
        // The card learns its hero and the hero its card before ActivateBPowers(), whose buttons
        // are then looked up under this card's powersParent.
        card->SetHero(h);
        h.uiHero = card;
        h.ActivateBPowers();
        return *card;
    }
    // Buttons come back in child order, which the tests use as the power index: element 1 is the
    // button of powers[1].
    std::vector<BPower*> buttonsOf(UIHero& card) {
        std::vector<BPower*> out;
        for (std::size_t i = 0; i < card.powersParent->childCount(); ++i)
            out.push_back(card.powersParent->child(i).getComponent<BPower>());
        return out;
    }
    /// Button presses through the input service, on the button's face as drawn now.
    void press(BPower& b) {
        // The tap is aimed at a screen position, so the layout is brought up to date first; a card
        // made or resized since the last frame could otherwise have its button somewhere else.
        world_->services().get<engine::ui::UiService>().updateLayout();
        const auto* face = b.bAction->gameObject().getComponent<engine::ui::RectTransform>();
        world_->services().get<engine::InputService>().synthetic().tap(face->screenCenter());
        // Frames for the input to be handled. They also count as game time, about 0.067 s a press,
        // which the cooldown arithmetic in the tests has to include.
        run(4.0 / 60.0);
    }
    /// Power copies fired by `h` so far, in firing order: (identifier, template cooldown).
    std::vector<std::pair<int, float>> fired(const Hero& h) {
        // Fired copies are direct children of the hero, and children without a Power are passed
        // over. The tests compare the whole list, so an extra shot fails them as much as a missing
        // one.
        std::vector<std::pair<int, float>> out;
        for (std::size_t i = 0; i < h.gameObject().childCount(); ++i)
            if (const Power* p = h.gameObject().child(i).getComponent<Power>()) out.emplace_back(p->powerID, p->cooldown);
        return out;
    }
    // Both halves are needed: a locked button still reacts to a press by offering the advert, so
    // being interactable does not show that it can fire.
    static bool ready(const BPower& b) { return b.bAction->interactable && !b.unlockReward->activeSelf(); }
    // Any tween on the face object counts, whatever it animates, so callers let the pop-in finish
    // before asking.
    bool pulsing(const BPower& b) {
        return world_->services().get<engine::TweenManager>().isTweening(engine::TweenTarget(b.bAction->gameObject()));
    }

    ScriptedAds* ads = nullptr;
};

TEST_F(PowerButtons, EachButtonFiresThePowerAtItsIndexAndCoolsDownAloneForThatPowersCooldown) {
    // Both powers must be owned, or a press would offer an advert instead of firing.
    data().UnlockPower("Ace", 0);
    data().UnlockPower("Ace", 1);
    UIHero& card = cardFor({"Powers/Quick", "Powers/Slow"});
    Hero& hero = *card.hero();
    const auto buttons = buttonsOf(card);
    ASSERT_EQ(buttons.size(), 2u);
    run(0.6); // popped in
    for (BPower* b : buttons) {
        EXPECT_TRUE(ready(*b));
        EXPECT_FLOAT_EQ(b->slider->value, 0.0f);
    }

    // The second button goes first, so a button that fired by order of use instead of by its own
    // index would show up as {0, 4}.
    press(*buttons[1]);
    ASSERT_EQ(fired(hero), (std::vector<std::pair<int, float>>{{1, 6.0f}})) << "the second button fires powers[1]";
    EXPECT_FALSE(buttons[1]->bAction->interactable);
    EXPECT_TRUE(ready(*buttons[0])) << "the other button stays usable";
    press(*buttons[0]);
    EXPECT_EQ(fired(hero), (std::vector<std::pair<int, float>>{{1, 6.0f}, {0, 4.0f}}));

    // The press lands within the 4 frames press() runs; button 1 was pressed those 4 frames earlier.
    run(2.0);
    // The slider shows the share of the cooldown that is left. Up to 2.07 s of 4 have gone, which
    // gives about 0.48 and stays within the tolerance around 0.5.
    EXPECT_NEAR(buttons[0]->slider->value, 0.5f, 0.02f) << "drains linearly";
    EXPECT_NEAR(buttons[1]->slider->value, 1.0f - 2.07f / 6.0f, 0.02f);
    run(1.85 - 4.0 / 60.0); // 3.85 s after the press once the next press() returns
    press(*buttons[0]);
    EXPECT_EQ(fired(hero).size(), 2u) << "a cooling button fires nothing";
    // Button 0 is now about 4.1 s past its press and over its 4 s, while button 1 is near 4.2 of
    // its 6 s. The 2 s run further down takes button 1 past 6 as well.
    run(0.2);
    EXPECT_TRUE(buttons[0]->bAction->interactable) << "ready again after its 4 s";
    EXPECT_FLOAT_EQ(buttons[0]->slider->value, 0.0f);
    EXPECT_FALSE(buttons[1]->bAction->interactable) << "the 6 s power still cools";
    run(2.0);
    EXPECT_TRUE(buttons[1]->bAction->interactable);
    press(*buttons[0]);
    // Three, not four: the press made during the cooldown was dropped, not kept for later.
    EXPECT_EQ(fired(hero).size(), 3u);
}

TEST_F(PowerButtons, ButtonsPopInAndReadTheLevelsThatUnlockThem) {
    UIHero& card = cardFor({"Powers/Quick", "Powers/Slow", "Powers/Quick"});
    const auto buttons = buttonsOf(card);
    ASSERT_EQ(buttons.size(), 3u);
    const std::vector<std::string> texts{"Unlock at Hero Level 3", "Unlock at Hero Level 7", "Unlock at Hero Level 7"};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->tUnlock->text, texts[i]);
        EXPECT_TRUE(buttons[i]->unlockReward->activeSelf()) << "nothing owned yet";
        // Compares addresses: the button refers to the very component in the hero's list.
        EXPECT_EQ(buttons[i]->power.get(), card.hero()->powers[i].get());
        // No frame has run since the card was made, so the pop-in is still at its starting scale.
        EXPECT_FLOAT_EQ(buttons[i]->transform().localScale().x, 0.0f) << "grows from nothing";
    }
    // Half of a 0.5 s pop-in. Linear growth would read 0.5 here, so the 0.9 bound tells the curves
    // apart; the 0.3 s that follow take it past its end.
    run(0.25);
    EXPECT_GT(buttons[0]->transform().localScale().x, 0.9f) << "out-back: most of the way after half the time";
    run(0.3);
    for (BPower* b : buttons) EXPECT_FLOAT_EQ(b->transform().localScale().x, 1.0f);

    EXPECT_TRUE(buttonsOf(cardFor({}, 10.0f, "Bare")).empty()) << "no button powers, no buttons";
}

TEST_F(PowerButtons, ReadyButtonsPulseOnTheFirstMapOnlyUntilTheirFirstUse) {
    // Both rounds share one world and NextLevel() only moves forward, so level 1 has to come
    // first.
    for (const int level : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        while (data().GetLevel() < level) data().NextLevel();
        // Ownership is stored by nickname; a new name for each round keeps the first hero's unlock
        // out of the second.
        const std::string nick = "Ace" + std::to_string(level);
        data().UnlockPower(nick, 0);
        UIHero& card = cardFor({"Powers/Quick", "Powers/Slow"}, 10.0f, nick);
        const auto buttons = buttonsOf(card);
        run(0.6);
        EXPECT_FALSE(pulsing(*buttons[1])) << "a locked button never pulses";
        if (level != 1) {
            EXPECT_FALSE(pulsing(*buttons[0]));
            EXPECT_FLOAT_EQ(buttons[0]->bAction->transform().localScale().x, 1.0f);
            continue;
        }
        // Starting values outside the expected 1 to 1.25, so the samples replace both.
        float low = 2, high = 0;
        for (int i = 0; i < 60; ++i) {
            run(1.0 / 60.0);
            const float s = buttons[0]->bAction->transform().localScale().x;
            low = std::min(low, s);
            high = std::max(high, s);
        }
        EXPECT_NEAR(low, 1.0f, 0.02f);
        EXPECT_NEAR(high, 1.25f, 0.02f);
        press(*buttons[0]);
        EXPECT_FALSE(pulsing(*buttons[0])) << "the first use stops it";
        EXPECT_FLOAT_EQ(buttons[0]->bAction->transform().localScale().x, 1.0f);
        // Longer than the 4 s cooldown, so the button is ready again and the missing pulse can
        // only come from its earlier use.
        run(4.5);
        EXPECT_TRUE(buttons[0]->bAction->interactable);
        EXPECT_FALSE(pulsing(*buttons[0])) << "and it does not come back after the cooldown";
    }
}

TEST_F(PowerButtons, AWatchedAdvertUnlocksThePowerForGoodAndAnUnwatchedOneChangesNothing) {
    UIHero& card = cardFor({"Powers/Quick", "Powers/Slow"});
    Hero& hero = *card.hero();
    // The vector is a temporary, but it holds pointers; the reference is to the button itself and
    // stays good after the vector is gone.
    BPower& locked = *buttonsOf(card)[1];
    run(0.6);

    press(locked);
    EXPECT_TRUE(fired(hero).empty()) << "a locked button offers the advert instead of firing";
    ads->finish(false);
    EXPECT_TRUE(locked.unlockReward->activeSelf());
    EXPECT_FALSE(data().CheckOwnedPower(hero, 1));
    // The refused advert is used up, so this press opens a new one, which finish(true) then
    // settles.
    press(locked);
    EXPECT_TRUE(fired(hero).empty());

    ads->finish(true);
    EXPECT_TRUE(data().CheckOwnedPower(hero, 1)) << "stored";
    EXPECT_FALSE(data().CheckOwnedPower(hero, 0)) << "for that power only";
    EXPECT_TRUE(ready(locked));
    press(locked);
    EXPECT_EQ(fired(hero), (std::vector<std::pair<int, float>>{{1, 6.0f}}));
    EXPECT_TRUE(ads->pending.empty());

    // The next deployment of the hero (a new card, later maps too) finds the power owned.
    hero.Die();
    run(0.1);
    // Same nickname as the hero that died, since that is the key the unlock was stored under.
    UIHero& next = cardFor({"Powers/Quick", "Powers/Slow"});
    EXPECT_TRUE(buttonsOf(next)[1]->isUnlocked());
    EXPECT_FALSE(buttonsOf(next)[0]->isUnlocked());
}

TEST_F(PowerButtons, AnAdvertThatEndsAfterTheCardIsGoneStillPays) {
    UIHero& card = cardFor({"Powers/Quick"});
    Hero& hero = *card.hero();
    run(0.6);
    // Nothing is owned, so this press leaves an advert pending while the hero dies.
    press(*buttonsOf(card)[0]);
    hero.Die(); // the card and its buttons go with the hero
    run(0.1);
    ads->finish(true);
    // Asked by nickname: `hero` and `card` refer to objects that went with the death and must not
    // be used from here on.
    EXPECT_TRUE(data().CheckOwnedPower("Ace", 0));
}

TEST_F(PowerButtons, ALevelUpThatUnlocksAPowerTurnsItsButtonReady) {
    UIHero& card = cardFor({"Powers/Quick", "Powers/Slow"});
    Hero& hero = *card.hero();
    // One level below the unlock, so a single full experience bar is enough to reach 3.
    data().SetHeroLevel("Ace", 2);
    const auto buttons = buttonsOf(card);
    run(0.6);
    ASSERT_TRUE(buttons[0]->unlockReward->activeSelf());

    hero.setCurrentExp(hero.currentMaxExp()); // level 3 owns power 0
    ASSERT_EQ(hero.level(), 3);
    // No frame has run since the experience was set, so the button has to change within that call
    // and not at a later update.
    EXPECT_TRUE(ready(*buttons[0]));
    EXPECT_FALSE(buttons[1]->isUnlocked()) << "power 1 waits for level 7";
    EXPECT_EQ(buttons[1]->tUnlock->text, "Unlock at Hero Level 7");
    press(*buttons[0]);
    EXPECT_TRUE(ads->pending.empty()) << "no advert offered for an owned power";
    EXPECT_EQ(fired(hero), (std::vector<std::pair<int, float>>{{0, 4.0f}}));
}

TEST_F(PowerButtons, TwoOrThreeButtonsSitSideBySideInTheirRowBesideTheCardOnEveryScreen) {
    auto bounds = [&](const engine::GameObject& o) {
        return o.getComponent<engine::ui::RectTransform>()->screenBounds();
    };
    // Strict comparisons: rectangles that merely share an edge, one ending at x = 100 and the next
    // starting there, do not overlap.
    auto overlap = [](const engine::PixelRect& a, const engine::PixelRect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    // Half a pixel of slack on each side absorbs rounding in the layout.
    auto inside = [](const engine::PixelRect& in, const engine::PixelRect& out) {
        return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f && in.x + in.width <= out.x + out.width + 0.5f &&
               in.y + in.height <= out.y + out.height + 0.5f;
    };
    int nick = 0;
    for (const auto& [width, height] : {std::pair{360, 640}, std::pair{540, 1170}, std::pair{1248, 2688}})
        for (const std::size_t count : {2u, 3u}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + ", " + std::to_string(count) + " buttons");
            world_->services().get<engine::Screen>().resize(width, height);
            const std::vector<std::string> powers(count, "Powers/Quick");
            UIHero& card = cardFor(powers, 10.0f, "Row" + std::to_string(nick++));
            // Buttons start at scale 0 and have their full size only once the pop-in is over.
            run(0.6);
            world_->services().get<engine::ui::UiService>().updateLayout();
            const engine::PixelRect row = bounds(*card.powersParent);
            const engine::PixelRect face = bounds(card.gameObject());
            const auto buttons = buttonsOf(card);
            ASSERT_EQ(buttons.size(), count);
            for (std::size_t i = 0; i < count; ++i) {
                const engine::PixelRect r = bounds(buttons[i]->gameObject());
                EXPECT_TRUE(inside(r, row)) << "button " << i;
                EXPECT_FALSE(overlap(r, face)) << "button " << i << " over the card";
                // The limit follows the screen: 14.4 pixels at a width of 360, about 50 at 1248.
                EXPECT_GE(r.width, 0.04f * float(width)) << "big enough to press";
                for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(overlap(r, bounds(buttons[j]->gameObject())));
            }
            // Removes this card before the next size or count is tried.
            card.hero()->Die();
            run(0.1);
        }
}

// The lock's text is read on a round button: every line, as drawn, stays inside the circle and
// above the advert pill at its foot, in both languages and on small and large screens.
TEST_F(PowerButtons, ALockedButtonsTextFitsInsideItsCircleAboveTheAdvertPill) {
    auto bounds = [](const engine::GameObject& o) { return o.getComponent<engine::ui::RectTransform>()->screenBounds(); };
    int nick = 0;
    for (const auto& [width, height] : {std::pair{360, 780}, std::pair{720, 1560}, std::pair{1248, 2688}}) {
        world_->services().get<engine::Screen>().resize(width, height);
        UIHero& card = cardFor({"Powers/Quick"}, 10.0f, "Lock" + std::to_string(nick++));
        run(0.6);
        BPower& b = *buttonsOf(card).at(0);
        for (const char* text : {"Unlock at Hero Level 3", "Débloqué au niveau 7 du héros"}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + ": " + text);
            // Sets the text directly, so the longer French line is measured without changing the
            // language of the game.
            b.tUnlock->setText(text);
            run(1.0 / 60.0);
            world_->services().get<engine::ui::UiService>().updateLayout();
            const engine::PixelRect face = bounds(b.bAction->gameObject());
            const engine::PixelRect box = bounds(b.tUnlock->gameObject());
            const engine::Transform* ad = b.unlockReward->transform().find("Ad");
            ASSERT_NE(ad, nullptr);
            const engine::PixelRect pill = bounds(ad->gameObject());
            const auto& layout = b.tUnlock->layoutFor(b.tUnlock->getComponent<engine::ui::RectTransform>()->rect());
            ASSERT_FALSE(layout.lines.empty());
            // The face is taken as a circle as wide as its rectangle, centred in it.
            const float radius = face.width / 2, cx = face.x + radius, cy = face.y + face.height / 2;
            const float top = box.y + (box.height - layout.height()) / 2; // the text is centred in its box
            EXPECT_LE(top + layout.height(), pill.y + 0.5f) << "clear of the advert pill";
            for (std::size_t i = 0; i < layout.lines.size(); ++i) {
                // Line i covers the band from y0 to y0 + lineHeight and is taken as centred on cx.
                const float w = layout.lines[i].width, y0 = top + float(i) * layout.lineHeight;
                for (const float y : {y0, y0 + layout.lineHeight})
                    for (const float x : {cx - w / 2, cx + w / 2})
                        EXPECT_LE(std::hypot(x - cx, y - cy), radius + 0.5f) << "line " << i << " leaves the circle";
            }
        }
        card.hero()->Die();
        run(0.1);
    }
}

TEST_F(PowerButtons, TheCardShowsOneLifeMarkPerWholeHitPoint) {
    for (const float hp : {8.9f, 1.0f, 12.0f}) {
        UIHero& card = cardFor({}, hp, "Hp" + std::to_string(int(hp * 10)));
        // The cast drops the fraction: 8.9 hit points give 8 marks, not 9.
        EXPECT_EQ(card.barsParent->childCount(), std::size_t(int(hp))) << hp << " hit points";
    }
}

TEST_F(PowerButtons, TheCardsLifeMarksStopAtWhatTheBarHoldsHoweverManyHitPointsTheHeroHas) {
    // A stored hero level of 100000000 once made a card of 20 million marks (22 GB in 40 s).
    const std::pair<float, std::size_t> cases[] = {
        {39.9f, 39}, {40.0f, 40}, {40.5f, 40}, {2.0e7f, 40}, {3.0e38f, 40}, {0.5f, 0}};
    // The cases sit around the limit of 40: 39.9 still counts whole points, 40.5 and everything
    // larger stay at 40, and 0.5 has no whole point to show.
    for (const auto& [hp, marks] : cases) {
        // Converting a float beyond the range of int is undefined behaviour, so 3.0e38 puts a 9 in
        // the name instead; 2.0e7 fits and is written out.
        UIHero& card = cardFor({}, hp, "Big" + std::to_string(marks) + "x" + std::to_string(int(hp > 1e9f ? 9 : hp)));
        EXPECT_EQ(card.barsParent->childCount(), marks) << hp << " hit points";
    }
}

} // namespace
