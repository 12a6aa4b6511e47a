/*
 * Works out which deployed heroes gained a level and shows a row for each of them. DeployedHeroes
 * merges the copies of a hero into one entry, and both the level test and the row building start
 * from those entries. Display pops the panel in and builds the rows only when that tween
 * completes; CreateSlots then staggers them and FitRows shrinks them to the space available. The
 * entries hold plain pointers to heroes, so they are built afresh for each use and not stored.
 */
#include "game/screens/HeroRecapUI.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/player/Player.h"
#include "game/screens/HeroRecapSlot.h"
#include "game/units/Hero.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(HeroRecapUI, KVBehaviour, "HeroRecapUI") {
    fields.field("content", &HeroRecapUI::content)
        .field("heroRecapSlotTemplate", &HeroRecapUI::heroRecapSlotTemplate)
        .check([](const HeroRecapUI& r) -> std::string {
            if (!r.content) return "needs content (the parent of the hero rows)";
            if (!r.heroRecapSlotTemplate) return "needs heroRecapSlotTemplate (the template of one hero row)";
            return {};
        });
}

// Copies are matched by nickName. If A, B and then a second A were deployed, the result is {A,
// second A} and {B, B}: the first deployment fixes the place in the order, and later copies
// replace only last. Handles that no longer resolve are skipped.
std::vector<HeroRecapUI::Entry> HeroRecapUI::DeployedHeroes() {
    std::vector<Entry> out;
    const Player* p = player();
    if (!p) return out;
    for (const auto& handle : p->deployedHeroes) {
        const Hero* hero = handle.get();
        if (!hero) continue;
        auto same = std::find_if(out.begin(), out.end(), [&](const Entry& e) { return e.first->nickName == hero->nickName; });
        if (same == out.end())
            out.push_back({hero, hero});
        else
            same->last = hero;
    }
    return out;
}

// Both pointers are dereferenced unchecked, so the entry must be one filled by DeployedHeroes. For
// a hero that started at level 3 and is on the field at level 4, 4 > 3 gives true even before its
// death records levelAtEnd.
bool HeroRecapUI::LevelledUp(const Entry& entry) {
    const Player* p = player();
    const Hero& last = *entry.last;
    const bool onField = p && std::any_of(p->heroes.begin(), p->heroes.end(), [&](const auto& h) { return h.get() == &last; });
    return (onField ? last.level() : last.levelAtEnd) > entry.first->levelAtStart;
}

bool HeroRecapUI::AnyDeployedHeroLevelledUp() {
    const auto entries = DeployedHeroes();
    return std::any_of(entries.begin(), entries.end(), [](const Entry& e) { return LevelledUp(e); });
}

void HeroRecapUI::Display() {
    KVBehaviour::Display();
    auto* tweens = world().services().find<engine::TweenManager>();
    // With no tween manager there is no completion to wait for, so the rows are built at once.
    if (!tweens) {
        ClearSlots();
        CreateSlots();
        return;
    }
    // A repeated Display drops the pop-in still running and restarts from a quarter of full size.
    tweens->kill(engine::TweenTarget(gameObject()));
    transform().setLocalScale(engine::Vec3(0.25f));
    // The completion runs half a second later, when the panel may be gone; the handle then yields
    // null and nothing is built.
    engine::Handle<HeroRecapUI> self(this);
    engine::tweenScale(*tweens, transform(), 1.0f, kPanelPopDuration).setEase(engine::Ease::OutBack).onComplete([self] {
        if (HeroRecapUI* panel = self.get()) {
            // Old rows go first, otherwise showing the panel a second time would list the heroes
            // twice.
            panel->ClearSlots();
            panel->CreateSlots();
        }
    });
}

void HeroRecapUI::CreateSlots() {
    const HeroRecapSlot* proto = heroRecapSlotTemplate.get();
    engine::GameObject* parent = content.get();
    if (!proto || !parent) return;
    float delay = 0.0f;
    for (const Entry& entry : DeployedHeroes()) {
        // By now every copy has died and left its end snapshot (the last one 0.1 s after the previous).
        if (entry.last->levelAtEnd <= entry.first->levelAtStart) continue;
        auto* row = world().instantiate(proto->gameObject(), parent).getComponent<HeroRecapSlot>();
        if (!row) continue;
        row->SetupHeroSlot(*entry.first, *entry.last, delay);
        _slots.emplace_back(row);
        // Advances only for rows really made, so heroes without a new level leave no gap: three
        // rows pop at 0, 0.2 and 0.4 s.
        delay += kRowInterval;
    }
    FitRows();
}

// Four rows of height 100 with a spacing of 10 need 4 * 100 + 3 * 10 = 430. In a room of 344 the
// scale is 344 / 430 = 0.8. Rows that fit keep a scale of 1 and are never enlarged.
void HeroRecapUI::FitRows() {
    engine::GameObject* parent = content.get();
    const auto* area = parent ? parent->getComponent<engine::ui::RectTransform>() : nullptr;
    if (!area) return;
    const auto* column = parent->getComponent<engine::ui::VerticalLayoutGroup>();
    float needed = 0.0f;
    for (const auto& slot : _slots)
        if (const auto* rect = slot ? slot->gameObject().getComponent<engine::ui::RectTransform>() : nullptr)
            needed += rect->sizeDelta.y;
    // The size test also protects the subtraction: size() is unsigned, and 0 - 1 would wrap to a
    // huge count.
    if (column && _slots.size() > 1) needed += column->spacing * float(_slots.size() - 1);
    const float room = area->sizeDelta.y;
    const float scale = needed > room && needed > 0.0f ? room / needed : 1.0f;
    // Written even when the scale is 1, which undoes the shrinking left by an earlier, longer
    // list.
    parent->transform().setLocalScale(engine::Vec3(scale, scale, 1.0f));
}

void HeroRecapUI::ClearSlots() {
    for (auto it = _slots.rbegin(); it != _slots.rend(); ++it)
        if (HeroRecapSlot* row = it->get()) world().destroy(row->gameObject());
    _slots.clear();
}

} // namespace Kelvora
