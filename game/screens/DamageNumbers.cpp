/*
 * Shows a rising, fading number for each damage event that passes a few tests. The listener
 * connected on enabling hands the hit to Show, which drops finished numbers from the list, applies
 * the cap, projects a point above the unit and asks CoversKeptClear whether the spot is free. Only
 * then is the template copied, filled in and given its tweens and a timed destruction. The list of
 * live handles is kept in order of creation, which is what lets a power hit find the oldest number
 * at its front.
 */
#include "game/screens/DamageNumbers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/screens/CanvasPoint.h"
#include "game/units/UnitCharacter.h"

namespace Kelvora {

using engine::GameObject;
using engine::Vec2;

ENGINE_DEFINE_COMPONENT(DamageNumbers, KVBehaviour, "DamageNumbers") {
    fields.field("numberTemplate", &DamageNumbers::numberTemplate)
        .field("enemyHitColor", &DamageNumbers::enemyHitColor)
        .field("heroHitColor", &DamageNumbers::heroHitColor)
        .field("powerHitColor", &DamageNumbers::powerHitColor)
        .field("powerScale", &DamageNumbers::powerScale)
        .field("lifetime", &DamageNumbers::lifetime)
        .field("rise", &DamageNumbers::rise)
        .field("maxShown", &DamageNumbers::maxShown)
        .field("keepClearOf", &DamageNumbers::keepClearOf)
        .check([](const DamageNumbers& d) -> std::string {
            if (!d.numberTemplate) return "needs numberTemplate (the Text each number copies)";
            if (!d.gameObject().getComponent<engine::ui::RectTransform>()) return "needs a RectTransform on its object";
            if (!(d.lifetime > 0.0f)) return "needs a lifetime above 0";
            return {};
        });
}

namespace {
/// Over the head of a unit of ordinary height.
constexpr float kAboveUnit = 2.1f;
} // namespace

void DamageNumbers::onEnable() {
    _hitListener = EntityDamageable::OnAnyDamage.connect([this](EntityDamageable& unit, float damage) {
        // The event carries only the unit and the damage, so the power flag is read from the scope
        // at the moment the event arrives.
        Show(unit, damage, EntityDamageable::PowerHitScope::active());
    });
}

void DamageNumbers::onDisable() {
    _hitListener.disconnect();
    for (const auto& n : _live)
        if (GameObject* o = n.get()) world().destroy(*o);
    _live.clear();
}

std::vector<engine::ui::Text*> DamageNumbers::shown() const {
    std::vector<engine::ui::Text*> out;
    // Numbers waiting for destruction are skipped, since their handles may still resolve.
    for (const auto& n : _live)
        if (GameObject* o = n.get(); o && !o->isPendingDestroy())
            if (auto* t = o->getComponent<engine::ui::Text>()) out.push_back(t);
    return out;
}

// `at` is the centre of the tested box and `size` its full extent, both in the layer's units. The
// layer is used without a test here, so callers must have made sure it exists, as Show does.
bool DamageNumbers::CoversKeptClear(Vec2 at, Vec2 size) const {
    const auto* layer = gameObject().getComponent<engine::ui::RectTransform>();
    for (const auto& handle : keepClearOf) {
        const engine::ui::RectTransform* keep = handle.get();
        if (!keep || !keep->gameObject().activeInHierarchy()) continue;
        const engine::PixelRect r = keep->screenBounds();
        Vec2 a, b;
        if (!layer->screenToLocal({r.x, r.y}, a) || !layer->screenToLocal({r.x + r.width, r.y + r.height}, b)) continue;
        // The two corners may come out in either order on each axis after the conversion, so they
        // are sorted before comparing.
        const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        // Strict comparisons: boxes that merely share an edge do not count as covering.
        if (at.x + size.x * 0.5f > lo.x && at.x - size.x * 0.5f < hi.x && at.y + size.y * 0.5f > lo.y &&
            at.y - size.y * 0.5f < hi.y)
            return true;
    }
    return false;
}

void DamageNumbers::Show(EntityDamageable& unit, float damage, bool powerHit) {
    const engine::ui::Text* proto = numberTemplate.get();
    auto* layer = gameObject().getComponent<engine::ui::RectTransform>();
    auto* tweens = world().services().find<engine::TweenManager>();
    // The negated comparison drops NaN as well as zero and negative damage.
    if (!proto || !layer || !tweens || !(damage > 0.0f)) return;
    std::erase_if(_live, [](const engine::Handle<GameObject>& n) { return !n || n->isPendingDestroy(); });
    if (int(_live.size()) >= maxShown) {
        // The empty test also protects the front() below when maxShown is 0 or less: then even a
        // power hit shows nothing.
        if (!powerHit || _live.empty()) return;
        world().destroy(*_live.front());
        _live.erase(_live.begin());
    }
    const auto at = CanvasPointOf(unit.transform().position() + engine::Vec3(0.0f, kAboveUnit, 0.0f), *layer);
    const auto* protoRect = proto->gameObject().getComponent<engine::ui::RectTransform>();
    const float scale = powerHit ? powerScale : 1.0f;
    const Vec2 size = (protoRect ? protoRect->sizeDelta : Vec2(160.0f, 80.0f)) * scale;
    // The box covers the whole drift, not just the start. With a rise of 90 and a size 80 high
    // starting at y = 100, the centre is 145 and the height 170, so it spans 60 to 230, from the
    // bottom of the first position to the top of the last.
    if (!at || CoversKeptClear(*at + Vec2(0.0f, rise * 0.5f), size + Vec2(0.0f, rise))) return;

    GameObject& copy = world().instantiate(proto->gameObject(), &gameObject());
    copy.setActive(true);
    _live.emplace_back(copy);
    auto* rect = copy.getComponent<engine::ui::RectTransform>();
    auto* text = copy.getComponent<engine::ui::Text>();
    if (!rect || !text) return;
    const auto* side = dynamic_cast<const UnitCharacter*>(&unit);
    // A unit that is not a UnitCharacter falls through to the hero colour.
    text->color = powerHit ? powerHitColor : side && side->isEnemy ? enemyHitColor : heroHitColor;
    // Damage of 0.3 would round to 0 but shows as 1, and 2.5 shows as 3. The cap is applied before
    // rounding, so that huge or infinite damage still converts to a valid integer.
    text->setInt(std::max<long long>(1, std::llround(std::min(damage, 1e9f))));
    rect->anchoredPosition = *at;
    copy.transform().setLocalScale(engine::Vec3(0.4f * scale));
    engine::tweenScale(*tweens, copy.transform(), scale, 0.12f).setEase(engine::Ease::OutBack);
    engine::ui::tweenAnchorPos(*tweens, *rect, *at + Vec2(0.0f, rise), lifetime).setEase(engine::Ease::OutQuad);
    // The whole number fades, its outline too (a CanvasGroup on the template, else the fill alone).
    if (auto* group = copy.getComponent<engine::ui::CanvasGroup>())
        engine::ui::tweenFade(*tweens, *group, 0.0f, lifetime * 0.5f).setDelay(lifetime * 0.5f);
    else
        engine::ui::tweenFade(*tweens, *text, 0.0f, lifetime * 0.5f).setDelay(lifetime * 0.5f);
    // Falls together with the end of the fade: by default a 0.3 s delay plus a 0.3 s fade makes
    // the 0.6 s lifetime.
    world().destroy(copy, lifetime);
}

} // namespace Kelvora
