#include "game/screens/HeroRecapUI.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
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

bool HeroRecapUI::LevelledUp(const Hero& hero) {
    const Player* p = player();
    const bool onField = p && std::any_of(p->heroes.begin(), p->heroes.end(), [&](const auto& h) { return h.get() == &hero; });
    return onField ? hero.level() > hero.levelAtStart : hero.hasLeveledUp();
}

bool HeroRecapUI::AnyDeployedHeroLevelledUp() {
    const Player* p = player();
    if (!p) return false;
    for (const auto& h : p->deployedHeroes)
        if (const Hero* hero = h.get(); hero && LevelledUp(*hero)) return true;
    return false;
}

void HeroRecapUI::Display() {
    KVBehaviour::Display();
    auto* tweens = world().services().find<engine::TweenManager>();
    if (!tweens) {
        ClearSlots();
        CreateSlots();
        return;
    }
    tweens->kill(engine::TweenTarget(gameObject()));
    transform().setLocalScale(engine::Vec3(0.25f));
    engine::Handle<HeroRecapUI> self(this);
    engine::tweenScale(*tweens, transform(), 1.0f, kPanelPopDuration).setEase(engine::Ease::OutBack).onComplete([self] {
        if (HeroRecapUI* panel = self.get()) {
            panel->ClearSlots();
            panel->CreateSlots();
        }
    });
}

void HeroRecapUI::CreateSlots() {
    const Player* p = player();
    const HeroRecapSlot* proto = heroRecapSlotTemplate.get();
    engine::GameObject* parent = content.get();
    if (!p || !proto || !parent) return;
    float delay = 0.0f;
    for (const auto& h : p->deployedHeroes) {
        const Hero* hero = h.get();
        if (!hero || !hero->hasLeveledUp()) continue;
        auto* row = world().instantiate(proto->gameObject(), parent).getComponent<HeroRecapSlot>();
        if (!row) continue;
        row->SetupHeroSlot(*hero, delay);
        _slots.emplace_back(row);
        delay += kRowInterval;
    }
}

void HeroRecapUI::ClearSlots() {
    for (auto it = _slots.rbegin(); it != _slots.rend(); ++it)
        if (HeroRecapSlot* row = it->get()) world().destroy(row->gameObject());
    _slots.clear();
}

} // namespace Kelvora
