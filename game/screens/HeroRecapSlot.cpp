/*
 * Fills one row of the recap with a hero's values at the start and end of a map, and pops the row
 * in. SetupHeroSlot starts the animation, writes the texts and images, then instantiates one skill
 * row per power. Start values come from the first copy of the hero and end values from the last,
 * and the two may be the same object. Hit points and attack pass through truncated before they
 * reach a text.
 */
#include "game/screens/HeroRecapSlot.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameSound.h"
#include "game/screens/SkillRecapSlot.h"
#include "game/units/Hero.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(HeroRecapSlot, KVBehaviour, "HeroRecapSlot") {
    fields.field("tHeroNickName", &HeroRecapSlot::tHeroNickName)
        .field("iHeroIcon", &HeroRecapSlot::iHeroIcon)
        .field("iHeroIconBackground", &HeroRecapSlot::iHeroIconBackground)
        .field("tLevelStart", &HeroRecapSlot::tLevelStart)
        .field("tLevelEnd", &HeroRecapSlot::tLevelEnd)
        .field("iLevelArrow", &HeroRecapSlot::iLevelArrow)
        .field("tHPStart", &HeroRecapSlot::tHPStart)
        .field("tHPEnd", &HeroRecapSlot::tHPEnd)
        .field("iHPArrow", &HeroRecapSlot::iHPArrow)
        .field("tAtkStart", &HeroRecapSlot::tAtkStart)
        .field("tAtkEnd", &HeroRecapSlot::tAtkEnd)
        .field("iAtkArrow", &HeroRecapSlot::iAtkArrow)
        .field("skillRecapSlotTemplate", &HeroRecapSlot::skillRecapSlotTemplate)
        .field("skillRecapSlotParent", &HeroRecapSlot::skillRecapSlotParent)
        .field("sfxPop", &HeroRecapSlot::sfxPop)
        .check([](const HeroRecapSlot& s) -> std::string {
            // Every widget the row writes: a row without one would show a hero with a value missing.
            const std::pair<bool, const char*> required[] = {
                {bool(s.tHeroNickName), "tHeroNickName"}, {bool(s.iHeroIcon), "iHeroIcon"},
                {bool(s.iHeroIconBackground), "iHeroIconBackground"}, {bool(s.tLevelStart), "tLevelStart"},
                {bool(s.tLevelEnd), "tLevelEnd"}, {bool(s.tHPStart), "tHPStart"}, {bool(s.tHPEnd), "tHPEnd"},
                {bool(s.tAtkStart), "tAtkStart"}, {bool(s.tAtkEnd), "tAtkEnd"},
                {bool(s.skillRecapSlotTemplate), "skillRecapSlotTemplate"},
                {bool(s.skillRecapSlotParent), "skillRecapSlotParent"}};
            // Reports the first missing widget in the order listed. The three arrows and sfxPop
            // are not in the list: the row never writes to the arrows, and an empty clip just
            // means no sound.
            for (const auto& [present, name] : required)
                if (!present) return std::string("needs ") + name;
            return {};
        });
}

namespace {
/// Hit points and attack are shown as whole numbers, truncated toward zero; values past the int range
/// (a save edited to an absurd level) are held at it instead of overflowing the conversion.
std::int64_t truncated(float value) {
    // NaN is the one value that differs from itself. It has to be caught here because both range
    // comparisons below are false for it, and it would reach the integer conversion.
    if (!(value == value)) return 0; // NaN
    // Slightly below 2^63 (about 9.22e18), the point where std::int64_t ends. Converting a float
    // outside that range is undefined behaviour, so the limits are tested before the cast.
    // Ordinary values just lose their fraction: 153.9 gives 153 and -2.7 gives -2.
    constexpr float kLimit = 9.2e18f;
    return value >= kLimit ? std::int64_t(kLimit) : value <= -kLimit ? -std::int64_t(kLimit) : std::int64_t(value);
}
void setNumber(const engine::Handle<engine::ui::Text>& text, std::int64_t value) {
    if (auto* t = text.get()) t->setInt(value);
}
} // namespace

// Skill rows are added and none removed, so call this once per instantiated row; a second call
// would append another set.
void HeroRecapSlot::SetupHeroSlot(const Hero& first, const Hero& last, float delay) {
    AnimationDisplay(delay);
    if (auto* t = tHeroNickName.get()) t->setText(last.nickName);
    if (auto* i = iHeroIcon.get()) i->sprite = last.iHero;
    if (auto* i = iHeroIconBackground.get()) i->color = last.secondaryColor;
    setNumber(tLevelStart, first.levelAtStart);
    setNumber(tLevelEnd, last.levelAtEnd);
    // The starting maximum is computed again from the level at start, since the hero may have
    // levelled since. The end value below is read from the last copy as it stands.
    setNumber(tHPStart, truncated(first.GetHeroMaxHPAtLevel(first.levelAtStart)));
    setNumber(tHPEnd, truncated(last.maxHP()));
    // Attack reads ten times the force per hit: the multiplication comes before the truncation.
    setNumber(tAtkStart, truncated(first.GetHeroForceAtLevel(first.levelAtStart) * 10.0f));
    // A force of 1.27 reads 12 (12.7 truncated); truncating before the multiplication would give
    // 10.
    setNumber(tAtkEnd, truncated(last.currentForce() * 10.0f));
    const SkillRecapSlot* proto = skillRecapSlotTemplate.get();
    engine::GameObject* parent = skillRecapSlotParent.get();
    if (!proto || !parent) return;
    // The index runs over the last copy's powers, and the same id is handed on with both copies so
    // the skill row can compare them.
    for (int id = 0; id < int(last.powers.size()); ++id)
        if (auto* skill = world().instantiate(proto->gameObject(), parent).getComponent<SkillRecapSlot>())
            skill->SetupSkillSlot(first, last, id);
}

void HeroRecapSlot::AnimationDisplay(float delay) {
    auto* tweens = world().services().find<engine::TweenManager>();
    // Tweens still running on this row are stopped first; an earlier pop would otherwise keep
    // writing the scale that is reset on the next line.
    if (tweens) tweens->kill(engine::TweenTarget(gameObject()));
    transform().setLocalScale(engine::Vec3(0.0f));
    if (tweens)
        engine::tweenScale(*tweens, transform(), 1.0f, kPopDuration).setEase(engine::Ease::OutBack).setDelay(delay);
    // The clip name is copied into the callback, so playing it does not read this row's field
    // after the delay.
    if (!sfxPop.empty()) InvokeCallback(delay, [clip = sfxPop] { GameSound::Play(clip); });
}

} // namespace Kelvora
