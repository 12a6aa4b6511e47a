// The end of a map drawn for real on the shipped game: a boss fight (its bar with the trailing part,
// the aura of its first power, the hits' numbers), a hostage being freed, the rich hostage filling the
// suitcase while the counter counts, and the recruitment deal before and after a refusal. Each frame is
// written as a PNG (KELVORA_SCREENS_DIR) and checked for what must be seen in it.
#include "OffscreenGame.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputService.h"
#include "engine/input/SyntheticPointer.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/screens/DarkBossHPBar.h"
#include "game/screens/MenuGame.h"
#include "game/screens/UIMoney.h"
#include "game/units/DarkHero.h"
#include "game/units/Hostage.h"
#include "game/world/Map.h"
#include "game/world/Step.h"

namespace {

using Kelvora::Game;

class RewardScreens : public kelvora_test::OffscreenGame {
protected:
    void SetUp() override { KELVORA_SKIP_UNDER_EMULATION(kTooSlowUnderEmulation); } // each test boots from a save of its own

    void bootAt(int level, const std::vector<std::string>& owned, int money) {
        boot([&](engine::PreferenceStore& save) {
            save.setInt("LEVEL1", level);
            save.setInt("MONEY1", money);
            for (const std::string& nick : owned) save.setInt("HERO" + nick + "1", 1);
        });
        freedAt = -1;
        _freed = Kelvora::Hostage::OnFreed.connect([this](const Kelvora::Hero&) { freedAt = world_->clock().timePrecise(); });
        game().setState(Game::States::Playing);
        frames(20);
    }
    Game& game() { return *Kelvora::KVBehaviour::game(); }
    Kelvora::Map& map() { return *game().map(); }
    Kelvora::Player& player() { return *Kelvora::KVBehaviour::player(); }
    Kelvora::MenuGame& menu() { return *game().menuGame; }

    bool runUntil(const std::function<bool()>& done, double limit) {
        for (int i = 0; i < int(limit * 60.0) && !done(); ++i) frames(1);
        return done();
    }
    /// Kills every enemy of the current step (not the boss) and waits for the next step to start, the
    /// hostage to be freed or the deal to open.
    void clearStep() {
        const int from = map().stepCount;
        const auto enemies = map().currentStep->enemies;
        for (const auto& e : enemies)
            if (auto* u = e.get(); u && !dynamic_cast<Kelvora::DarkHero*>(u)) u->TakeDamages(1e6f);
        runUntil([&] {
            return (map().stepCount != from && player().isControllable()) || freedAt >= 0 ||
                   game().state() != Game::States::Playing;
        }, 6.0);
    }
    void clearStepsBeforeTheLast() {
        while (map().stepCount + 1 < int(map().steps.size())) clearStep();
    }
    /// Drops the hero of `nick` on the aimed ground, as its deployment button does.
    void deploy(const std::string& nick) {
        const auto* hero = content_->loadTemplate("Heroes/" + nick).getComponent<Kelvora::Hero>();
        ASSERT_NE(hero, nullptr);
        player().SpawnHero(*hero);
        frames(6);
    }
    double freedAt = -1; ///< game time the map's hostage was freed (-1: not yet)
    engine::Connection _freed;

    /// Screen bounds of everything drawn under `root` (its images and texts shown now).
    std::vector<engine::PixelRect> drawnUnder(const engine::GameObject& root) {
        world_->services().get<engine::ui::UiService>().updateLayout();
        std::vector<engine::PixelRect> rects;
        for (const auto* rect : root.getComponentsInChildren<engine::ui::RectTransform>()) {
            const engine::GameObject& o = rect->gameObject();
            if (o.getComponent<engine::ui::Image>() || o.getComponent<engine::ui::Text>()) rects.push_back(rect->screenBounds());
        }
        return rects;
    }
    static bool overlap(const engine::PixelRect& a, const engine::PixelRect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
};

TEST_F(RewardScreens, ABossFightShowsItsBarTheAuraOfItsFirstPowerAndTheHits) {
    bootAt(5, {"Rowan", "Wren", "Brock"}, 300);
    clearStepsBeforeTheLast();
    auto bosses = map().gameObject().getComponentsInChildren<Kelvora::DarkHero>();
    ASSERT_EQ(bosses.size(), 1u) << "the fifth level's map ends with a boss";
    Kelvora::DarkHero& boss = *bosses.front();
    for (const char* nick : {"Rowan", "Wren", "Brock"}) deploy(nick);
    // Heroes walk in and strike; the boss is hurt below its first threshold and fires at its next attack.
    boss.TakeDamages(boss.maxHP() * (1.0f - boss.activatePowerBelowHPRatio.front()) + 1.0f);
    ASSERT_TRUE(runUntil([&] { return boss.currentIndex() >= 1; }, 12.0)) << "the boss fired its first power";
    frames(30);
    Kelvora::DarkBossHPBar& bar = *menu().darkBossHPBar;
    ASSERT_TRUE(bar.gameObject().activeInHierarchy());
    EXPECT_LT(bar.slider->value, bar.subSlider->maxValue);
    EXPECT_TRUE(boss.auraVFX[0]->isPlaying());
    // The bar covers nothing the player reads or taps: the three cards with their power buttons,
    // the way home and the money counter.
    const std::vector<engine::PixelRect> barRects = drawnUnder(bar.gameObject());
    ASSERT_FALSE(barRects.empty());
    std::vector<const engine::GameObject*> others{menu().heroesParent.get(), &menu().bBack->gameObject()};
    for (const auto* money : menu().gameObject().getComponentsInChildren<Kelvora::UIMoney>()) others.push_back(&money->gameObject());
    for (const engine::GameObject* other : others) {
        int covered = 0;
        for (const engine::PixelRect& theirs : drawnUnder(*other))
            for (const engine::PixelRect& ours : barRects) covered += overlap(ours, theirs) ? 1 : 0;
        EXPECT_EQ(covered, 0) << "the boss bar covers parts of " << other->hierarchyPath();
    }
    // A fresh hit: the front bar has followed it, the trailing part still shows what was lost.
    ASSERT_GT(boss.currentHP(), boss.maxHP() * 0.2f);
    boss.TakeDamages(boss.maxHP() * 0.15f);
    frames(12);
    const float front = bar.slider->value / bar.slider->maxValue, trail = bar.subSlider->value / bar.subSlider->maxValue;
    ASSERT_GT(trail - front, 0.1f) << "the trailing bar waits before it catches up";
    const engine::Image frame = shot("boss-fight");
    const engine::PixelRect barBox = bar.slider->gameObject().getComponent<engine::ui::RectTransform>()->screenBounds();
    const auto onBar = [&](float fraction) {
        return frame.pixel(int(barBox.x + fraction * barBox.width), int(barBox.y + barBox.height / 2));
    };
    EXPECT_LT(difference(onBar(front * 0.5f), engine::Color::hex(0xE0243C)), 0.35f) << "the front bar, red";
    EXPECT_LT(difference(onBar((front + trail) / 2), engine::Color::hex(0xFFFFFF)), 0.35f) << "the trailing part, white";
}

TEST_F(RewardScreens, AHostageIsFreedAndTheRichHostageFillsTheSuitcase) {
    bootAt(2, {"Rowan", "Wren"}, 120);
    while (game().state() == Game::States::Playing && freedAt < 0) clearStep();
    ASSERT_GE(freedAt, 0.0) << "the map's last step handed over to its hostage";
    frames(20); // the bonds shrink away
    const Kelvora::Hostage& hostage = *map().hostage();
    EXPECT_LT(engine::distance(player().Character()->transform().position(), hostage.camPos->transform().position()), 0.05f);
    shot("hostage-freed");
    EXPECT_LT(hostage.currentHero()->hostageObject->transform().localScale().x, 0.5f) << "its bonds shrink away";
    EXPECT_EQ(game().state(), Game::States::Playing);

    TearDown();
    bootAt(3, {"Rowan", "Wren", "Brock", "Vex", "Tarn", "Ozric"}, 120);
    while (game().state() == Game::States::Playing && freedAt < 0) clearStep();
    ASSERT_GE(freedAt, 0.0);
    ASSERT_TRUE(map().hostage()->currentHero()->isRich) << "every candidate owned: the rich hostage";
    const int before = Kelvora::KVBehaviour::dataManager()->GetMoney();
    seconds(freedAt + 1.0 + 5.05 - world_->clock().timePrecise()); // paid from 1 s after the bonds fall: 4.5 to 5 s
    EXPECT_EQ(player().Character()->shownBundles(), 3);
    EXPECT_EQ(Kelvora::KVBehaviour::dataManager()->GetMoney(), before + 300);
    frames(20); // the last bundle has popped in
    const engine::Image rich = shot("rich-suitcase");
    // The player sees the bundles land in the case: each one's gold is drawn where it stands, in
    // front of everything else (the avatar's own head included) and above the banner.
    const auto* camera = player().playerCamera->getComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    const engine::GameObject& places = *player().Character()->moneyPlaces;
    for (std::size_t i = 0; i < places.childCount(); ++i) {
        const engine::GameObject& bundle = places.child(i);
        const engine::Vec3 p = camera->worldToScreenPoint(bundle.transform().position() + engine::Vec3(0, 0.08f, 0));
        ASSERT_GT(p.z, 0.0f);
        EXPECT_LT(p.y, 1170.0f * 0.9f) << bundle.name() << " is under the banner or off the screen";
        EXPECT_LT(difference(rich.pixel(int(p.x), int(p.y)), engine::Color::hex(0xFFD23A)), 0.45f)
            << bundle.name() << " is hidden at " << p.x << "," << p.y;
    }
}

TEST_F(RewardScreens, TheDealPanelBeforeAndAfterARefusal) {
    bootAt(6, {"Rowan", "Wren"}, 900);
    // Once the hostage is freed no step is left to clear: the deal opens by itself after the rescue.
    while (game().state() == Game::States::Playing && freedAt < 0 && !menu().MenuSuitcase->activeSelf()) clearStep();
    ASSERT_TRUE(runUntil([&] { return menu().MenuSuitcase->activeSelf(); }, 8.0)) << "the bargaining hostage opens the deal";
    for (int i = 0; i < 4; ++i) tap(menu().bAdd.get());
    frames(30);
    ASSERT_EQ(menu().proposeDollars(), 400);
    const engine::Image deal = shot("deal");
    const engine::Vec2 propose = centreOf(menu().bPropose->gameObject());
    EXPECT_LT(difference(at(deal, propose.x - 0.2f, propose.y), engine::Color::hex(0xFFB020)), 0.3f) << "the propose button";
    tap(menu().bPropose.get()); // every wish is above 400: refused
    seconds(4.0);
    ASSERT_TRUE(menu().bRecruitReward->gameObject().activeInHierarchy());
    const engine::Image refused = shot("deal-refused");
    const engine::Vec2 recruit = centreOf(menu().bRecruitReward->gameObject());
    EXPECT_LT(difference(at(refused, recruit.x - 0.2f, recruit.y), engine::Color::hex(0x37C94B)), 0.35f)
        << "the recruit-for-an-advert button";
    // The way out leaves the hero who refused in sight, from its feet to its head.
    const auto* camera = player().playerCamera->getComponent<engine::Camera>();
    const engine::PixelRect button = menu().bRecruitReward->gameObject().getComponent<engine::ui::RectTransform>()->screenBounds();
    const engine::Vec3 feet = map().hostage()->currentHero()->transform().position();
    for (const float up : {0.2f, 0.6f, 1.0f, 1.4f}) {
        const engine::Vec3 p = camera->worldToScreenPoint(feet + engine::Vec3(0, up, 0));
        EXPECT_FALSE(button.contains({p.x, p.y})) << "the recruit button covers the hero " << up << " m up";
    }
}

} // namespace
