#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace Kelvora {

class Hero;
class SkillRecapSlot;

/// One hero's row of the result recap: name and portrait, then its level, maximum hit points and
/// attack when it entered the map and when it left, and a row of its powers with their levels. The
/// row pops in after a delay.
class HeroRecapSlot : public KVBehaviour {
    ENGINE_COMPONENT(HeroRecapSlot)
public:
    engine::Handle<engine::ui::Text> tHeroNickName;
    engine::Handle<engine::ui::Image> iHeroIcon;
    engine::Handle<engine::ui::Image> iHeroIconBackground; ///< tinted with the hero's secondaryColor
    engine::Handle<engine::ui::Text> tLevelStart;
    engine::Handle<engine::ui::Text> tLevelEnd;
    engine::Handle<engine::ui::Image> iLevelArrow; ///< as laid out
    engine::Handle<engine::ui::Text> tHPStart;
    engine::Handle<engine::ui::Text> tHPEnd;
    engine::Handle<engine::ui::Image> iHPArrow; ///< as laid out
    engine::Handle<engine::ui::Text> tAtkStart;
    engine::Handle<engine::ui::Text> tAtkEnd;
    engine::Handle<engine::ui::Image> iAtkArrow; ///< as laid out
    engine::Handle<SkillRecapSlot> skillRecapSlotTemplate;
    engine::Handle<engine::GameObject> skillRecapSlotParent;
    /// Kept empty: the power rows are children of skillRecapSlotParent and go with this row.
    std::vector<engine::Handle<SkillRecapSlot>> skillSlots;
    /// Clip played when the row pops in (empty: none).
    std::string sfxPop;

    /// Fills the row from `hero`'s start and end snapshots and pops it in `delay` seconds from now.
    void SetupHeroSlot(const Hero& hero, float delay) { SetupHeroSlot(hero, hero, delay); }
    /// The same for a hero sent more than once: the start from its first copy, the end from its last.
    void SetupHeroSlot(const Hero& first, const Hero& last, float delay);

    static constexpr float kPopDuration = 0.5f;

private:
    void AnimationDisplay(float delay);
};

} // namespace Kelvora
