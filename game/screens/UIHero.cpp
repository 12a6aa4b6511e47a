/*
 * Fills a card from its hero once and then lets the hero's events drive it. SetHero stores the
 * owner and connects three callbacks: damage and experience start short tweens on the bars, and
 * death destroys the card. SpawnBPowers is a separate, later call that does nothing until SetHero
 * has stored the owner. Life marks, power buttons and floating texts are copies of template
 * objects, and widget references left unset are skipped.
 */
#include "game/screens/UIHero.h"

#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/screens/BPower.h"
#include "game/units/Hero.h"
#include "kitbase/localisation/LocalizedText.h"

namespace Kelvora {

using engine::GameObject;

ENGINE_DEFINE_COMPONENT(UIHero, KVBehaviour, "UIHero") {
    fields.field("tNickname", &UIHero::tNickname)
        .field("iHero", &UIHero::iHero)
        .field("iHeroBackground", &UIHero::iHeroBackground)
        .field("tLevel", &UIHero::tLevel)
        .field("lifeBar", &UIHero::lifeBar)
        .field("expBar", &UIHero::expBar)
        .field("barsParent", &UIHero::barsParent)
        .field("powersParent", &UIHero::powersParent)
        .field("BPowerTemplate", &UIHero::BPowerTemplate)
        .field("barTemplate", &UIHero::barTemplate)
        .field("tExpSpawn", &UIHero::tExpSpawn)
        .field("expSpawnPoint", &UIHero::expSpawnPoint);
}

namespace {
engine::TweenManager* tweensOf(engine::World& w) { return w.services().find<engine::TweenManager>(); }
// Converts before dividing, so 30 of 120 gives 0.25 where integer division would give 0. A maximum
// of zero or less gives an empty bar.
float ratio(int a, int b) { return b > 0 ? float(a) / float(b) : 0.0f; }
void ShowLevel(engine::ui::Text& text, int level) {
    Kitbase::LocalizedText::Show(text, "HERO_LEVEL_N", {std::to_string(level)}, "Lvl.{0}");
}
} // namespace

void UIHero::SetHero(Hero& hero) {
    // Stored first because SpawnLifeBars, called further down, reads the hero from here.
    _owner = &hero;
    if (auto* t = tNickname.get()) t->setText(hero.nickName);
    if (auto* t = tLevel.get()) ShowLevel(*t, hero.level());
    // A hero without a portrait of its own leaves the card's existing sprite in place.
    if (auto* i = iHero.get(); i && hero.iHero) i->sprite = hero.iHero;
    if (auto* i = iHeroBackground.get()) i->color = hero.secondaryColor;
    // The bar starts full without reading the hero's current hit points; UpdateHP sets the real
    // share at the first damage event.
    if (auto* bar = lifeBar.get()) bar->fillAmount = 1.0f;
    SpawnLifeBars();
    if (auto* bar = expBar.get()) bar->fillAmount = ratio(hero.currentExp(), hero.currentMaxExp());
    // Callbacks hold a handle to the card, so an event that arrives after the card is gone does
    // nothing.
    engine::Handle<UIHero> self(this);
    _die = hero.OnDie.connect([self] {
        if (UIHero* card = self.get()) card->world().destroy(card->gameObject());
    });
    _damage = hero.OnTakeDamage.connect([self] {
        if (UIHero* card = self.get()) card->UpdateHP();
    });
    _exp = hero.OnGainExp.connect([self](bool levelUp, int added) {
        if (UIHero* card = self.get()) card->UpdateExp(levelUp, added);
    });
}

void UIHero::onDestroy() {
    _die.disconnect();
    _damage.disconnect();
    _exp.disconnect();
    KVBehaviour::onDestroy();
}

void UIHero::SpawnLifeBars() {
    const Hero* h = _owner.get();
    GameObject* parent = barsParent.get();
    const GameObject* mark = barTemplate.get();
    if (!h || !parent || !mark) return;
    // One mark per whole hit point, up to what the bar has room for: a stored hero level can make
    // millions of hit points (one object each ate all memory), and a float beyond the int range
    // must not reach the conversion. Past the cap the fill still shows the share of hit points.
    const float hp = h->maxHP();
    // 12.7 hit points make 12 marks, 0.4 makes none and 5,000,000 makes 40. NaN fails both
    // comparisons and also gives 0.
    const int n = hp >= float(kMaxLifeMarks) ? kMaxLifeMarks : hp >= 1.0f ? int(hp) : 0;
    for (int i = 0; i < n; ++i) world().instantiate(*mark, parent);
}

void UIHero::SpawnBPowers() {
    Hero* h = _owner.get();
    GameObject* parent = powersParent.get();
    const BPower* proto = BPowerTemplate.get();
    if (!h || !parent || !proto) return;
    auto* tweens = tweensOf(world());
    const int k = int(h->powers.size());
    // Counts down, so the button made first is the one with i == k and gets level 3; a hero with
    // two powers gets 3, then 7.
    for (int i = k; i >= 1; --i) {
        GameObject& copy = world().instantiate(proto->gameObject(), parent);
        // Keeps the children in creation order, which matters because a button's index is its
        // position under this parent.
        copy.transform().setAsLastSibling();
        if (BPower* button = copy.getComponent<BPower>()) button->SetButton(*h, i == k ? 3 : 7);
        // Tested before the scale is set to 0; otherwise a button with no tween to enlarge it
        // would stay invisible.
        if (!tweens) continue;
        copy.transform().setLocalScale(engine::Vec3(0.0f));
        engine::tweenScale(*tweens, copy.transform(), 1.0f, 0.5f).setEase(engine::Ease::OutBack);
    }
}

void UIHero::UpdateHP() {
    const Hero* h = _owner.get();
    engine::ui::Image* bar = lifeBar.get();
    auto* tweens = tweensOf(world());
    if (!h || !bar || !tweens) return;
    // Ends the previous tween first, so that hits in quick succession do not leave two tweens
    // writing the same fill.
    tweens->kill(engine::TweenTarget(*bar));
    engine::ui::tweenFillAmount(*tweens, *bar, h->maxHP() > 0 ? h->currentHP() / h->maxHP() : 0.0f, 0.1f);
}

void UIHero::UpdateExp(bool isLevelUp, int addedExp) {
    const Hero* h = _owner.get();
    auto* tweens = tweensOf(world());
    if (!h || !tweens) return;
    const float target = ratio(h->currentExp(), h->currentMaxExp());
    if (engine::ui::Image* bar = expBar.get()) {
        tweens->kill(engine::TweenTarget(*bar));
        // On a level-up the bar runs to full, drops to empty and then rises to the new share. With
        // 20 of 100 in the new level it goes to 1, to 0 and then to 0.2, in 0.2 s altogether.
        if (isLevelUp) {
            engine::Handle<engine::ui::Image> barHandle(bar);
            engine::ui::tweenFillAmount(*tweens, *bar, 1.0f, 0.1f).onComplete([barHandle, tweens, target] {
                if (engine::ui::Image* b = barHandle.get()) {
                    b->fillAmount = 0.0f;
                    engine::ui::tweenFillAmount(*tweens, *b, target, 0.1f);
                }
            });
        } else {
            engine::ui::tweenFillAmount(*tweens, *bar, target, 0.3f);
        }
    }
    SpawnFloatingExp(addedExp);
    if (isLevelUp)
        if (engine::ui::Text* level = tLevel.get()) {
            ShowLevel(*level, h->level());
            tweens->kill(engine::TweenTarget(level->gameObject()), true);
            // Two passes of 0.25 s: up to 1.5 times the size, then back.
            engine::tweenScale(*tweens, level->transform(), 1.5f, 0.25f)
                .setEase(engine::Ease::Linear)
                .setLoops(2, engine::LoopType::Yoyo);
        }
}

void UIHero::SpawnFloatingExp(int addedExp) {
    const engine::ui::Text* proto = tExpSpawn.get();
    const GameObject* spawn = expSpawnPoint.get();
    auto* tweens = tweensOf(world());
    if (!proto || !spawn || !tweens) return;
    // A random point inside the unit circle, scaled to 50 canvas units.
    auto& rnd = world().random();
    engine::Vec2 p;
    // Draws from the enclosing square and retries until the point falls inside the circle, which
    // spreads the points evenly over the disc. About 79% of draws are accepted, so the loop rarely
    // runs more than a few times.
    do {
        p = {rnd.range(-1.0f, 1.0f), rnd.range(-1.0f, 1.0f)};
    } while (glm::dot(p, p) > 1.0f);
    p *= 50.0f;
    GameObject& copy = world().instantiate(proto->gameObject(), &gameObject());
    // Activated explicitly so that the template itself can be kept hidden.
    copy.setActive(true);
    auto* rect = copy.getComponent<engine::ui::RectTransform>();
    const auto* spawnRect = spawn->getComponent<engine::ui::RectTransform>();
    auto* text = copy.getComponent<engine::ui::Text>();
    if (!rect || !text) return;
    rect->anchoredPosition = (spawnRect ? spawnRect->anchoredPosition : engine::Vec2(0.0f)) + p;
    copy.transform().setLocalRotation(spawn->transform().localRotation());
    Kitbase::LocalizedText::Show(*text, "XP_GAIN_N", {std::to_string(addedExp)}, "+{0}XP");
    engine::ui::tweenAnchorPos(*tweens, *rect, rect->anchoredPosition + engine::Vec2(0, 50), 1.0f);
    engine::Handle<GameObject> copyHandle(copy);
    // The fade waits 0.5 s and lasts 0.5 s, so it ends together with the 1 s rise, and the copy is
    // then destroyed. Changing one of these times alone would cut the rise short or leave the text
    // hanging.
    engine::ui::tweenFade(*tweens, *text, 0.0f, 0.5f).setDelay(0.5f).onComplete([copyHandle] {
        if (GameObject* c = copyHandle.get()) c->world().destroy(*c);
    });
}

} // namespace Kelvora
