// The screens between fights drawn for real on the shipped game: the home screen with the hero browser
// (a turning 3D hero, a locked one darkened behind its lock), the free-training offer with its pointer,
// a training fight in its own sky, fog and building colour, a win recap with two rows, the lose screen
// with its loss count, and the first level's "MOVE TO AIM" lesson. Each frame is written as a PNG
// (KELVORA_SCREENS_DIR) and checked for what must be seen in it.
#include "OffscreenGame.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputService.h"
#include "engine/input/SyntheticPointer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/player/Player.h"
#include "game/screens/HeroRecapSlot.h"
#include "game/screens/HeroRecapUI.h"
#include "game/screens/MenuHeroUpgrade.h"
#include "game/screens/MenuHome.h"
#include "game/screens/MenuLose.h"
#include "game/screens/MenuWin.h"
#include "game/screens/TutorialManager.h"
#include "game/units/Enemy.h"
#include "game/units/Hero.h"
#include "game/world/Map.h"
#include "game/world/Step.h"

namespace {

using Kelvora::Game;

class HomeScreens : public kelvora_test::OffscreenGame {
protected:
    void SetUp() override {} // each test starts from a save of its own

    /// Boots on `level` with `money` and the given heroes owned at their stored levels.
    void bootAt(int level, int money, const std::vector<std::pair<std::string, int>>& heroes, bool freeTrainingUsed = false) {
        boot([&](engine::PreferenceStore& save) {
            save.setInt("LEVEL1", level);
            save.setInt("MONEY1", money);
            if (freeTrainingUsed) save.setInt("FREETRAINING1", 1);
            for (const auto& [nick, heroLevel] : heroes) {
                save.setInt("HERO" + nick + "1", 1);
                save.setInt("HEROLEVEL" + nick + "1", heroLevel);
            }
        });
    }
    Game& game() { return *Kelvora::KVBehaviour::game(); }
    Kelvora::MenuHome& home() { return *game().menuHome; }
    Kelvora::Player& player() { return *Kelvora::KVBehaviour::player(); }
    Kelvora::DataManager& data() { return *Kelvora::KVBehaviour::dataManager(); }

    using OffscreenGame::centreOf;
    /// Drops the hero of `nick` on the aimed ground, as its deployment button does.
    void deploy(const std::string& nick) {
        const auto* hero = content_->loadTemplate("Heroes/" + nick).getComponent<Kelvora::Hero>();
        ASSERT_NE(hero, nullptr);
        player().SpawnHero(*hero);
        frames(6);
    }
    /// The next kill levels every deployed hero up.
    void killAnEnemyLevellingEveryone() {
        for (const auto& h : player().deployedHeroes) data().SetHeroExp(h->nickName, h->currentMaxExp() - 1);
        Kelvora::Step& step = *game().map()->currentStep;
        ASSERT_FALSE(step.enemies.empty());
        step.enemies.front()->TakeDamages(1e6f);
        frames(2);
    }
    /// The sum over a box of fractions (x0..x1, y0..y1) of each pixel's change between two frames.
    static float changeBetween(const engine::Image& a, const engine::Image& b, float x0, float x1, float y0, float y1) {
        float changed = 0;
        for (float y = y0; y <= y1; y += 0.01f)
            for (float x = x0; x <= x1; x += 0.01f) changed += difference(inside(a, x, y), inside(b, x, y));
        return changed;
    }
    /// The pixel at (fx, fy), a box reaching past an edge read at that edge.
    static engine::Color inside(const engine::Image& image, float fx, float fy) {
        return at(image, std::clamp(fx, 0.0f, 0.999f), std::clamp(fy, 0.0f, 0.999f));
    }
    /// Whether some pixel of the box of half-size `half` (fractions) around `centre` is within
    /// `tolerance` of `colour`.
    static bool seen(const engine::Image& image, engine::Vec2 centre, engine::Vec2 half, engine::Color colour,
                     float tolerance = 0.2f) {
        for (float y = centre.y - half.y; y <= centre.y + half.y; y += 0.002f)
            for (float x = centre.x - half.x; x <= centre.x + half.x; x += 0.002f)
                if (difference(inside(image, x, y), colour) < tolerance) return true;
        return false;
    }
    /// Mean brightness (0 to 3) over a box of half-size `half` around `centre`.
    static float brightness(const engine::Image& image, engine::Vec2 centre, engine::Vec2 half) {
        float sum = 0;
        int n = 0;
        for (float y = centre.y - half.y; y <= centre.y + half.y; y += 0.005f)
            for (float x = centre.x - half.x; x <= centre.x + half.x; x += 0.005f, ++n) {
                const engine::Color c = inside(image, x, y);
                sum += c.r + c.g + c.b;
            }
        return n ? sum / float(n) : 0.0f;
    }
    engine::Vec2 centreOf(const engine::Component& c) { return centreOf(c.gameObject()); }
    /// The left end of the play button, clear of the avatar's golden cap band behind its middle.
    engine::Vec2 playLeftEnd() { return centreOf(*home().bPlay) - engine::Vec2(0.22f, 0.0f); }
};

TEST_F(HomeScreens, TheHomeScreenWithATurningHeroAndALockedOneDarkened) {
    bootAt(2, 350, {{"Rowan", 3}, {"Wren", 1}});
    seconds(0.5);
    const engine::Image first = shot("home");
    seconds(0.7);
    const engine::Image later = shot("home-turned");
    Kelvora::MenuHeroUpgrade& browser = *home().menuHeroUpgrade;
    const engine::Vec2 view = centreOf(*browser.heroRender);
    const engine::Vec2 model{0.12f, 0.12f}; // where the hero stands in the view, fractions either side
    EXPECT_GT(changeBetween(first, later, view.x - model.x, view.x + model.x, view.y - model.y, view.y + model.y), 1.0f)
        << "the hero turns";
    EXPECT_TRUE(seen(later, playLeftEnd(), {0.04f, 0.02f}, engine::Color::hex(0xFFB300))) << "play";
    EXPECT_TRUE(seen(later, centreOf(*home().bMoneyReward), {0.08f, 0.02f}, engine::Color::hex(0x37C94B)))
        << "the money advert";
    EXPECT_EQ(home().tMoneyReward->text, "+800") << "twice the training price of heroes at levels 3 and 1";
    EXPECT_EQ(browser.tName->text, "Rowan");
    EXPECT_FALSE(browser.lockedHero->activeInHierarchy());

    // Brock, the registry's third hero, is not owned: shown dark behind the lock.
    browser.Next();
    browser.Next();
    seconds(0.5);
    ASSERT_TRUE(browser.lockedHero->activeInHierarchy());
    EXPECT_EQ(browser.tName->text, "Brock");
    const engine::Image locked = shot("home-locked-hero");
    const engine::Vec2 lock = centreOf(browser.lockedHero->child(0));
    EXPECT_TRUE(seen(locked, lock, {0.03f, 0.03f}, engine::Color::hex(0xFFFFFF), 0.45f)) << "the lock";
    // Either side of the lock, over the figure's body: a dark silhouette where Rowan's armour shone.
    const engine::Vec2 body{0.04f, 0.05f};
    for (float side : {-0.1f, 0.1f})
        EXPECT_LT(brightness(locked, {view.x + side, view.y}, body), 0.6f * brightness(later, {view.x + side, view.y}, body))
            << "side " << side;
}

TEST_F(HomeScreens, TheFreeTrainingOfferAndATrainingFight) {
    bootAt(4, 0, {{"Rowan", 2}, {"Wren", 2}});
    seconds(0.6);
    ASSERT_TRUE(home().freeTrainingOffered());
    const engine::Image offer = shot("free-training");
    EXPECT_EQ(home().tPrice->text, "0");
    EXPECT_TRUE(seen(offer, centreOf(*home().bTrain), {0.2f, 0.02f}, engine::Color::hex(0x8E5CF7))) << "train";
    EXPECT_TRUE(seen(offer, centreOf(*home().trainTutorialUI), {0.05f, 0.03f}, engine::Color::hex(0xFFFFFF), 0.1f))
        << "the pointer";
    EXPECT_FALSE(seen(offer, playLeftEnd(), {0.04f, 0.02f}, engine::Color::hex(0xFFB300), 0.1f))
        << "play waits until the offer is taken";
    EXPECT_FALSE(seen(offer, centreOf(*home().bMoneyReward), {0.08f, 0.02f}, engine::Color::hex(0x37C94B), 0.1f))
        << "no money advert beside the free offer";

    const auto& env = world_->services().get<engine::RenderSettings>();
    const float usualFogStart = env.fogStart, usualFogEnd = env.fogEnd;
    tap(home().bTrain.get());
    seconds(1.5);
    ASSERT_EQ(game().state(), Game::States::Playing);
    ASSERT_TRUE(game().isTrainingMode);
    deploy("Rowan");
    deploy("Wren");
    seconds(1.0);
    const engine::Image training = shot("training-fight");
    EXPECT_TRUE(seen(training, {0.5f, 0.017f}, {0.15f, 0.01f}, engine::Color::hex(0x8E5CF7), 0.25f)) << "the badge";
    // The same frame in the usual look: the distance (fog and sky) and the buildings change colour.
    game().SetSkybox(false);
    frames(1);
    const engine::Image usual = shot("training-fight-usual-look");
    EXPECT_GT(changeBetween(training, usual, 0.0f, 1.0f, 0.05f, 0.3f), 20.0f) << "the distance looks like training";
    EXPECT_EQ(env.fogStart, usualFogStart) << "the scene's own fog distances are back";
    EXPECT_EQ(env.fogEnd, usualFogEnd);
    game().SetSkybox(true);
}

TEST_F(HomeScreens, AWinRecapWithThreeRowsAndTheLoseScreensCount) {
    bootAt(2, 120, {{"Rowan", 4}, {"Wren", 1}, {"Brock", 2}});
    tap(home().bPlay.get());
    seconds(1.0);
    ASSERT_EQ(game().state(), Game::States::Playing);
    for (const char* nick : {"Rowan", "Wren", "Brock"}) deploy(nick);
    killAnEnemyLevellingEveryone();
    player().KillAllHeroes(); // as the map's last step does, a second before the win
    seconds(1.0);
    game().Win();
    seconds(2.0); // the panel's pop-in, the rows after it and the money's count
    const auto& rows = game().menuWin->heroRecapUI->slots();
    ASSERT_EQ(rows.size(), 3u);
    const engine::Image win = shot("win-recap");
    for (const auto& row : rows) {
        SCOPED_TRACE(row->tHeroNickName->text);
        // Each row's new values in green, on one line each (a value that wrapped would leave its box).
        for (engine::ui::Text* end : {row->tLevelEnd.get(), row->tHPEnd.get(), row->tAtkEnd.get()}) {
            EXPECT_TRUE(seen(win, centreOf(*end), {0.03f, 0.008f}, engine::Color::hex(0x8CFF6B), 0.25f));
            EXPECT_EQ(end->layoutFor(end->getComponent<engine::ui::RectTransform>()->rect()).lines.size(), 1u) << end->text;
        }
    }

    tap(game().menuWin->bNext.get());
    seconds(1.0);
    tap(home().bPlay.get());
    seconds(1.0);
    game().Lose();
    seconds(1.5);
    const engine::Image lose = shot("lose");
    EXPECT_EQ(game().menuLose->tLoseCount->text, "LOSSES: 1");
    EXPECT_TRUE(seen(lose, centreOf(*game().menuLose->tLoseCount), {0.1f, 0.01f}, engine::Color::hex(0xFFFFFF), 0.1f));
}

TEST_F(HomeScreens, TheFirstLevelsLessonMoveToAimUntilTheFirstDrag) {
    bootAt(1, 0, {});
    tap(home().bPlay.get());
    seconds(1.5);
    auto& lesson = *Kelvora::TutorialManager::Instance;
    ASSERT_TRUE(lesson.isActive);
    const engine::Image shown = shot("tutorial");
    EXPECT_EQ(lesson.tTutorial->text, "MOVE TO AIM");
    const engine::Vec2 words = centreOf(*lesson.tTutorial), sign = centreOf(*lesson.iInfinite);
    EXPECT_TRUE(seen(shown, words, {0.2f, 0.02f}, engine::Color::hex(0xFFFFFF), 0.1f)) << "the words";
    EXPECT_TRUE(seen(shown, centreOf(*lesson.iFinger), {0.05f, 0.04f}, engine::Color::hex(0xFFFFFF), 0.1f)) << "the finger";

    world_->services().get<engine::InputService>().synthetic().drag({270, 800}, {370, 800}, 6);
    frames(12);
    ASSERT_FALSE(lesson.isActive) << "the first drag ends it";
    const engine::Image after = shot("tutorial-after-drag");
    EXPECT_GT(changeBetween(shown, after, words.x - 0.2f, words.x + 0.2f, words.y - 0.01f, words.y + 0.01f), 5.0f)
        << "the words are gone";
    EXPECT_GT(changeBetween(shown, after, sign.x - 0.1f, sign.x + 0.1f, sign.y - 0.03f, sign.y + 0.03f), 2.0f)
        << "the figure of eight is gone";
}

} // namespace
