/*
 * Holds the list of heroes and adds up the levels of the unlocked ones; each manager created takes
 * over `Instance`.
 */
#include "game/units/HeroManager.h"

#include "engine/core/FieldCodec.h"
#include "game/core/DataManager.h"
#include "game/units/Hero.h"
#include "kitbase/core/SaturatingInt.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(HeroManager, KVBehaviour, "HeroManager") { fields.field("heroes", &HeroManager::heroes); }

void HeroManager::onCreate() {
    KVBehaviour::onCreate();
    Instance = this;
}

// Empty handles and locked heroes add nothing, and without a progress store the total is 0.
int HeroManager::GetTotalLevel() const {
    const DataManager* d = dataManager();
    int total = 0;
    for (const auto& h : heroes)
        if (const Hero* hero = h.get(); hero && d && d->IsHeroUnlocked(hero->nickName)) total = Kitbase::SaturatingAdd(total, hero->level());
    return total;
}

} // namespace Kelvora
