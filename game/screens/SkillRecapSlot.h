#pragma once
#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace Kelvora {

class Hero;

/// One power of a hero's recap row: its icon and its level when the hero entered the map, then,
/// when it gained levels, an arrow and its level when the hero left.
class SkillRecapSlot : public KVBehaviour {
    ENGINE_COMPONENT(SkillRecapSlot)
public:
    engine::Handle<engine::ui::Text> tPowerStart;
    engine::Handle<engine::ui::Text> tPowerEnd;
    engine::Handle<engine::ui::Image> iPowerArrow;
    engine::Handle<engine::ui::Image> iPower;

    /// Shows power `id` of `hero` (an index of its powers).
    void SetupSkillSlot(const Hero& hero, int id) { SetupSkillSlot(hero, hero, id); }
    /// The same for a hero sent more than once: the start level from its first copy, the end from its last.
    void SetupSkillSlot(const Hero& first, const Hero& last, int id);
};

} // namespace Kelvora
