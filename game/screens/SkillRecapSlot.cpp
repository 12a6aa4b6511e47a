/*
 * Fills one recap slot with a power's icon and its level at the start and at the end. The start
 * level comes from the first hero's snapshot and the end level from the last hero's, both under
 * the same power id.
 */
#include "game/screens/SkillRecapSlot.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/powers/Power.h"
#include "game/units/Hero.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(SkillRecapSlot, KVBehaviour, "SkillRecapSlot") {
    fields.field("tPowerStart", &SkillRecapSlot::tPowerStart)
        .field("tPowerEnd", &SkillRecapSlot::tPowerEnd)
        .field("iPowerArrow", &SkillRecapSlot::iPowerArrow)
        .field("iPower", &SkillRecapSlot::iPower)
        .check([](const SkillRecapSlot& s) -> std::string {
            if (!s.tPowerStart) return "needs tPowerStart (the power's level at the start)";
            if (!s.tPowerEnd) return "needs tPowerEnd (the power's level at the end)";
            if (!s.iPowerArrow) return "needs iPowerArrow (hidden when the power gained no level)";
            if (!s.iPower) return "needs iPower (the power's icon)";
            return {};
        });
}

namespace {
/// Entry `id` of a level snapshot; 1 (a power's stored default) when the snapshot lacks it.
int levelIn(const std::vector<int>& snapshot, int id) {
    // An id outside the snapshot, negative ones included, never reaches the indexing.
    return id >= 0 && id < int(snapshot.size()) ? snapshot[std::size_t(id)] : 1;
}
} // namespace

void SkillRecapSlot::SetupSkillSlot(const Hero& first, const Hero& last, int id) {
    // An id with no power clears the icon, so a reused slot does not keep the previous picture.
    const Power* power = id >= 0 && id < int(last.powers.size()) ? last.powers[std::size_t(id)].get() : nullptr;
    if (auto* icon = iPower.get()) icon->sprite = power ? power->sPower : nullptr;
    const int start = levelIn(first.powersLevelAtStart, id), end = levelIn(last.powersLevelAtEnd, id);
    if (auto* t = tPowerStart.get()) t->setInt(start);
    // Hero::GetLevelUpCount across copies: nothing gained while either snapshot lacks the power.
    const bool known = id >= 0 && id < int(first.powersLevelAtStart.size()) && id < int(last.powersLevelAtEnd.size());
    // From 2 to 4 the slot shows 2, the arrow and 4; from 2 to 2 it shows just the first 2. When
    // the start snapshot lacks the power, its 1 is a default, so an end level of 3 does not count
    // as a gain.
    const bool gained = known && end > start;
    if (auto* t = tPowerEnd.get()) {
        t->gameObject().setActive(gained);
        if (gained) t->setInt(end);
    }
    if (auto* arrow = iPowerArrow.get()) arrow->gameObject().setActive(gained);
}

} // namespace Kelvora
