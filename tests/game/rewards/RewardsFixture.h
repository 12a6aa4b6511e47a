/*
 * Builds the world the reward tests play in. JSON helpers assemble a small screen, and SetUp
 * patches it, together with a suitcase, into the base scene, writes all content and then boots. A
 * test that needs another map overrides the two virtual hooks, because SetUp reads them before the
 * boot. Hostages and bosses are made in code afterwards: created inactive, wired, and switched on
 * last, so that they start with their fields complete. SetUp doesn't enter play, so tests call
 * startPlaying first, then run frames and read the results back through the small accessors.
 */
#pragma once
// A playing game (PowerFixture) whose scene also holds a small in-game screen on a canvas: the deal's
// buttons and texts, the boss bar, a money counter, the damage numbers and the coins' layer; an avatar
// with a three-bundle suitcase and an animator that shows its triggers; adverts the test answers.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../powers/PowerFixture.h"
#include "../spine/ScriptedAds.h"

#include "engine/input/InputService.h"
#include "engine/input/SyntheticPointer.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/screens/DarkBossHPBar.h"
#include "game/screens/MenuGame.h"
#include "game/units/DarkHero.h"
#include "game/units/Hostage.h"

namespace kelvora_test {

using RewardAds = ScriptedAds;

/// A button at `x`, `y` (canvas units from the screen's centre), its own object inactive or not.
inline std::string buttonJson(const std::string& name, int x, int y, bool active = true) {
    // The name goes into the JSON unescaped, so it must not contain quotes or backslashes. The
    // same holds for the other JSON helpers here.
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [{"type": "RectTransform", "anchoredPosition": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(], "sizeDelta": [160, 110]}, {"type": "Image"}, {"type": "Button"}]})";
}

inline std::string textJson(const std::string& name, int x, int y) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [300, 100]}, {"type": "Text"}]})";
}

// Anchors from 0 to 1 with a zero sizeDelta stretch the object over its parent. `component` is one
// JSON object, and `children` is a comma-separated list without brackets; left empty, it gives an
// empty array.
inline std::string fullScreenJson(const std::string& name, const std::string& component, const std::string& children = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
        "sizeDelta": [0, 0]}, )" + component + R"(], "children": [)" + children + "]}";
}

/// The in-game screen of these tests: every deal field wired, the boss bar, a counter, the feedback layers.
inline std::string menuGameJson() {
    // The screen's fields refer to these objects by path, so a renamed button needs its path below
    // changed too. Recruit and NoThanks start inactive, unlike the other buttons here.
    const std::string suitcase = buttonJson("Remove", -300, -600) + ", " + buttonJson("Add", 300, -600) + ", " +
                                 buttonJson("Propose", 0, -800) + ", " + buttonJson("Reveal", 0, 300) + ", " +
                                 buttonJson("Recruit", -250, -1000, false) + ", " + buttonJson("NoThanks", 250, -1000, false) +
                                 ", " + textJson("Amount", 0, -600) + ", " + textJson("Wish", 0, 500);
    // The bar starts inactive and has two sliders, Front and Trail, wired as slider and subSlider.
    const std::string bar = R"({"name": "BossBar", "active": false, "components": [{"type": "RectTransform"},
        {"type": "DarkBossHPBar", "slider": "./BossBar/Front", "subSlider": "./BossBar/Trail", "iUnit": "./BossBar/Portrait"}],
        "children": [{"name": "Trail", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
                     {"name": "Front", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
                     {"name": "Portrait", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})";
    const std::string counter = R"({"name": "Money", "components": [{"type": "RectTransform", "anchoredPosition": [400, 1200]},
        {"type": "UIMoney", "tMoney": "./Money/Amount"}], "children": [)" + textJson("Amount", 0, 0) + "]}";
    // Inactive, because the layer uses it as the template of its coins and the original should not
    // show. The same goes for the number below.
    const std::string coin = R"({"name": "Coin", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [40, 40]},
        {"type": "Image"}]})";
    const std::string number = R"({"name": "Number", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [160, 80]},
        {"type": "Text"}]})";
    // A column along the left edge: both anchors and the pivot are at x = 0, so it spans 300
    // canvas units to the right over the full height. The damage numbers are told to keep clear of
    // it.
    const std::string cards = R"({"name": "Cards", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1],
        "pivot": [0, 0.5], "sizeDelta": [300, 0]}]})";
    return fullScreenJson(
        "MenuGame",
        R"({"type": "MenuGame", "MenuControls": "./Controls", "MenuSuitcase": "./Suitcase", "heroesParent": "./Cards",
            "bRefillReward": "./Refill", "bRecruitReward": "./Suitcase/Recruit", "bNoThanks": "./Suitcase/NoThanks",
            "bRemove": "./Suitcase/Remove", "bAdd": "./Suitcase/Add", "bPropose": "./Suitcase/Propose",
            "tProposeDollars": "./Suitcase/Amount", "tWich": "./Suitcase/Wish", "bReveal": "./Suitcase/Reveal",
            "darkBossHPBar": "./BossBar"})",
        fullScreenJson("Numbers", R"({"type": "DamageNumbers", "numberTemplate": "./Numbers/Number", "keepClearOf": ["./Cards"]})",
                       number) +
            ", " + cards + ", " + R"({"name": "Controls", "components": [{"type": "RectTransform"}]}, )" +
            buttonJson("Refill", 0, 0, false) + R"(, {"name": "Suitcase", "active": false, "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}], "children": [)" +
            suitcase + "]}, " + bar + ", " + counter + ", " +
            fullScreenJson("Coins", R"({"type": "CoinFlight", "coinTemplate": "./Coins/Coin", "target": "./Money"})", coin));
}

class RewardsFixture : public PowerFixture {
protected:
    void SetUp() override {
        // Later entries replace earlier ones with the same path. A test's extra content can
        // therefore override the map or the screen, but not the scene or Powers/Plain, which are
        // set after it.
        std::map<std::string, std::string> files{{"Maps/MapCount", R"({"numberMaps": 1})"}};
        files["Maps/Map0"] = mapTemplate();
        files["UI/Screens/TestMenuGame"] = menuGameJson();
        for (const auto& [path, json] : extraContent()) files[path] = json;
        std::string scene = sceneJson(0);
        // The patches below look for exact pieces of the base scene's JSON. If one is no longer
        // found, replace gets npos and throws std::out_of_range, so a reworded base scene stops
        // SetUp instead of leaving the suitcase or the screen out.
        const std::string character = R"({"name": "Character", "components": [{"type": "Character"}],)";
        scene.replace(scene.find(character), character.size(),
                      R"({"name": "Character", "components": [{"type": "Character", "moneyPlaces": "./Player/Character/Case"}],)");
        const std::string rig = R"("children": [{"name": "Rig",)";
        // Puts the case in front of the rig among the avatar's children, where the moneyPlaces
        // path set above expects it.
        scene.replace(scene.find(rig), rig.size(), R"("children": [)" + suitcaseJson() + R"(, {"name": "Rig",)");
        const std::string gameComponent = R"({"type": "Game"})";
        scene.replace(scene.find(gameComponent), gameComponent.size(), R"({"type": "Game", "menuGame": "./UI/MenuGame"})");
        // Adds the canvas as the last entry of the scene's closing array. The Game component's
        // menuGame path leads to the screen in it.
        scene.insert(scene.rfind(']'), R"(, {"name": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
            {"type": "CanvasScaler", "matchWidthOrHeight": 0.69}],
            "children": [{"name": "MenuGame", "template": "UI/Screens/TestMenuGame"}]})");
        files["Scenes/Test"] = scene;
        files["Powers/Plain"] = R"({"components": [{"type": "Power"}]})";
        // All files must be written before the boot, which loads the scene from them.
        writeContent(files);
        boot();
        // A fixed size keeps the layout, and with it the screen positions that tests tap or
        // compare, the same on each run.
        world_->services().get<engine::Screen>().resize(540, 1170);
        ads = &world_->createObject("Ads").addComponent<RewardAds>();
        run(2.0 / 60.0);
        // Needs the booted scene, since the avatar comes from the running player. Only the
        // triggers listed here can show up in stateOf, so a test that waits for another one has to
        // add it.
        avatarAnimator = &animatorWithTriggers(avatar().gameObject(), {"ComeOn", "TakeSuitcase", "PutAway", "Power", "Pointing"});
    }

    /// The map the test plays (two plain steps unless a test says otherwise).
    virtual std::string mapTemplate() const { return mapJson(2); }
    /// Further templates a test's map needs.
    virtual std::map<std::string, std::string> extraContent() const { return {}; }

    /// The suitcase: three bundles, each a stack of coins (a child of its own), all hidden.
    static std::string suitcaseJson() {
        // The bundles lie 0.2 apart along z, at 0, 0.2 and 0.4, one unit up. Each has a child of
        // its own so that a test can check that the whole bundle comes back after a flight.
        std::string bundles;
        for (int i = 0; i < 3; ++i)
            bundles += std::string(i ? ", " : "") + R"({"name": "Coins)" + std::to_string(i) + R"(", "active": false,
                "position": [0, 1, )" + std::to_string(i * 0.2) + R"(], "children": [{"name": "Stack"}]})";
        return R"({"name": "Case", "children": [)" + bundles + "]}";
    }

    // The extra frame lets the units and screens react to the new state before the test goes on.
    void startPlaying() {
        game().setState(Kelvora::Game::States::Playing);
        run(1.0 / 60.0);
    }

    // Dereferences without a check, so it is for use after the boot only, while the player has its
    // character.
    Kelvora::Character& avatar() { return *player().Character(); }
    Kelvora::MenuGame& menu() { return *game().menuGame; }
    engine::TweenManager& tweens() { return world_->services().get<engine::TweenManager>(); }

    /// Which bundles of the suitcase are shown, in child order.
    std::vector<bool> bundles() {
        std::vector<bool> out;
        const engine::GameObject& places = *avatar().moneyPlaces;
        // Reads each bundle's own flag, so the answer doesn't depend on whether the case or the
        // avatar is active.
        for (std::size_t i = 0; i < places.childCount(); ++i) out.push_back(places.child(i).activeSelf());
        return out;
    }

    /// A press on `button` through the input service, where it is drawn now.
    void tap(const engine::Handle<engine::ui::Button>& button) {
        // A failed assertion leaves only this helper; the calling test carries on without the tap.
        ASSERT_TRUE(button);
        // The layout has to be current before the centre is read, or the tap could land where the
        // button used to be.
        world_->services().get<engine::ui::UiService>().updateLayout();
        const auto* rect = button->gameObject().getComponent<engine::ui::RectTransform>();
        world_->services().get<engine::InputService>().synthetic().tap(rect->screenCenter());
        run(4.0 / 60.0);
    }

    /// A hero template: `nick`, its wish, optionally rich (its death effect is Fx/Ball).
    static std::string heroJson(const std::string& nick, int wish = 500, bool rich = false) {
        // isRich is written only when true and otherwise keeps the component's default. A wish of
        // 0 is a hero without a wish.
        return R"({"name": ")" + nick + R"(", "components": [{"type": "Hero", "nickName": ")" + nick +
               R"(", "fxDie": "Fx/Ball", "recruitWish": )" + std::to_string(wish) + (rich ? R"(, "isRich": true)" : "") +
               R"(}, {"type": "NavMeshAgent"}, {"type": "Animator"}]})";
    }

    /// heroJson written as Heroes/`nick` and loaded.
    const Kelvora::Hero* heroTemplate(const std::string& nick, int wish = 500, bool rich = false) {
        // Writes the hero and its death effect before loading, because the hero refers to that
        // effect. The result points into the loaded template and not to a unit in the world: it is
        // meant for fields that take a template, and the caller doesn't own it.
        const std::string path = "Heroes/" + nick;
        writeTemplate(path, heroJson(nick, wish, rich));
        fxTemplate("Fx/Ball");
        return content_->loadTemplate(path).getComponent<Kelvora::Hero>();
    }

    /// A hostage at (0, 0, 30) with its landing point 4 in front of it, not yet started.
    Kelvora::Hostage& hostageWith(const std::vector<std::string>& candidates, bool bargains = false, bool forceRich = false) {
        const Kelvora::Hero* rich = heroTemplate("Goldie", 0, true);
        engine::GameObject& o = world_->createObject("Hostage", &map().gameObject());
        // Kept inactive while the fields are filled in, so that the hostage doesn't start without
        // its landing point or candidates.
        o.setActive(false);
        o.transform().setPosition({0, 0, 30});
        engine::GameObject& landing = world_->createObject("CamPos", &o);
        // A world position although the object is a child: 26 is 4 short of the hostage's 30.
        landing.transform().setPosition({0, 0, 26});
        auto& h = o.addComponent<Kelvora::Hostage>();
        h.camPos = &landing;
        // Templates are loaded as const, while the field takes a pointer to non-const. The cast
        // only bridges the types.
        h.hostageRich = const_cast<Kelvora::Hero*>(rich);
        // Each candidate gets the default wish of 500, so the same list also serves a hostage that
        // bargains.
        for (const std::string& nick : candidates) h.possibleHeroes.emplace_back(const_cast<Kelvora::Hero*>(heroTemplate(nick)));
        h.bargains = bargains;
        h.forceRich = forceRich;
        o.setActive(true);
        run(1.0 / 60.0); // its first frame places the captive
        return h;
    }

    /// The boss: `thresholds`, one plain power and one aura per threshold, 100 hit points, in the step.
    Kelvora::DarkHero& bossAt(engine::Vec3 at, const std::vector<float>& thresholds, float hp = 100.0f) {
        engine::GameObject& o = world_->createObject("Boss", &step().gameObject());
        // Inactive until thresholds, powers and auras are all in place, for the same reason as the
        // hostage.
        o.setActive(false);
        o.transform().setPosition(at);
        o.addComponent<engine::NavMeshAgent>();
        o.addComponent<engine::NavMeshObstacle>();
        o.addComponent<engine::Animator>();
        auto& boss = o.addComponent<Kelvora::DarkHero>();
        boss.nickName = "DarkAce";
        boss.isEnemy = true;
        boss.maxHPbase = hp;
        boss.addedMaxHPPerLevel = 10.0f;
        boss.activatePowerBelowHPRatio = thresholds;
        // The three lists run in parallel: entry i of the powers and of the auras belongs to
        // threshold i. All powers come from the same plain template.
        for (std::size_t i = 0; i < thresholds.size(); ++i) {
            boss.powers.emplace_back(const_cast<Kelvora::Power*>(content_->loadTemplate("Powers/Plain").getComponent<Kelvora::Power>()));
            engine::GameObject& aura = world_->createObject("Aura" + std::to_string(i), &o);
            auto& fx = aura.addComponent<engine::ParticleSystem>();
            // The aura stays still by itself, so one that plays was started by something else.
            fx.playOnAwake = false;
            boss.auraVFX.emplace_back(&fx);
        }
        o.setActive(true);
        // Creating the object under the step doesn't list it there. The step's enemies are a
        // separate list, and the boss has to be added to it by hand.
        step().enemies.emplace_back(&boss);
        return boss;
    }

    /// Power copies under `boss`, in firing order.
    static std::vector<const Kelvora::Power*> darkPowers(const Kelvora::DarkHero& boss) {
        // Walks the direct children in order, which is the firing order as long as each copy is
        // added behind the earlier ones. Auras are children too, but have no Power component and
        // are passed over.
        std::vector<const Kelvora::Power*> out;
        for (std::size_t i = 0; i < boss.gameObject().childCount(); ++i)
            if (const auto* p = boss.gameObject().child(i).getComponent<Kelvora::Power>()) out.push_back(p);
        return out;
    }

    // Both are set in SetUp and belong to the world, so they are valid only after SetUp and as
    // long as their objects live.
    RewardAds* ads = nullptr;
    engine::Animator* avatarAnimator = nullptr;
};

/// The state an animator made by animatorWithTriggers is in: the last trigger it took.
inline std::string stateOf(const engine::Animator* a) { return a ? std::string(a->currentStateName()) : std::string(); }

} // namespace kelvora_test
