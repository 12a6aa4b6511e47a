/*
 * Works out which UI roles a component type plays and keeps the answer in a hash table keyed by
 * the type's address. When a lookup reaches an empty slot, learn classifies the type, grows the
 * table if needed and inserts the result. Types without a role are stored too, with 0, so they are
 * classified only once.
 */
#include "engine/ui/UiRoleCache.h"

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine::ui {

namespace {
template <class T>
std::uint16_t roleIf(const ComponentType& type, UiRole role) {
    // A class without its own description would need a dynamic_cast per object, which a cache keyed
    // on the type cannot answer.
    static_assert(detail::DescribedComponent<T>, "UI role classes must have their own description");
    return type.isA(T::staticType()) ? std::uint16_t(role) : std::uint16_t(0);
}
} // namespace

std::uint16_t UiRoleCache::classify(const ComponentType& type) {
    return std::uint16_t(roleIf<RectTransform>(type, kRoleRectTransform) | roleIf<Selectable>(type, kRoleSelectable) |
                         roleIf<CanvasGroup>(type, kRoleCanvasGroup) | roleIf<SafeArea>(type, kRoleSafeArea) |
                         roleIf<LayoutGroup>(type, kRoleLayoutGroup) | roleIf<RectMask>(type, kRoleRectMask) |
                         roleIf<Graphic>(type, kRoleGraphic) | roleIf<Slider>(type, kRoleSlider) |
                         roleIf<Canvas>(type, kRoleCanvas));
}

std::uint16_t UiRoleCache::learn(const ComponentType& type) {
    const std::uint16_t roles = classify(type);
    // Growing before the insert keeps at least half the slots empty, and an empty slot is what
    // ends the probe loops. With 64 slots, the 33rd type doubles the table to 128.
    if (2 * (used_ + 1) > slots_.size()) {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        // Reset because insert counts every moved entry again.
        used_ = 0;
        for (const Slot& s : old)
            if (s.type) insert(s.type, s.roles);
    }
    insert(&type, roles);
    return roles;
}

void UiRoleCache::insert(const ComponentType* type, std::uint16_t roles) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = slotFor(type, mask);
    while (slots_[i].type) i = (i + 1) & mask;
    slots_[i] = {type, roles};
    ++used_;
}

} // namespace engine::ui
