#include "game/screens/UIHero.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/units/Hero.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(UIHero, KVBehaviour, "UIHero") {
    fields.field("tName", &UIHero::tName).field("tLevel", &UIHero::tLevel).field("iHero", &UIHero::iHero);
}

void UIHero::SetHero(Hero& hero) {
    _hero = &hero;
    if (auto* t = tName.get()) t->setText(hero.nickName);
    if (auto* t = tLevel.get()) t->setText("Lvl." + std::to_string(hero.level()));
    if (auto* i = iHero.get(); i && hero.iHero) i->sprite = hero.iHero;
}

} // namespace Kelvora
