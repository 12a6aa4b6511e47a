#pragma once
#include <cstdint>
#include <vector>

namespace engine {
class ComponentType;
}

namespace engine::ui {

/// What a component does in the layout walk, as bits (a component may play several parts: a
/// Slider is also a Selectable).
enum UiRole : std::uint16_t {
    kRoleRectTransform = 1u << 0,
    kRoleSelectable = 1u << 1,
    kRoleCanvasGroup = 1u << 2,
    kRoleSafeArea = 1u << 3,
    kRoleLayoutGroup = 1u << 4,
    kRoleRectMask = 1u << 5,
    kRoleGraphic = 1u << 6,
    kRoleSlider = 1u << 7,
    kRoleCanvas = 1u << 8,
};

/// The UI roles of each component type, worked out on first sight and then looked up by the type's
/// address. The layout walk asks this once per component instead of testing every UI class against
/// every component of every widget each pass; the answer is exactly `componentAs<Role>` for each
/// role (every role class has its own description, so the type alone decides).
class UiRoleCache {
public:
    std::uint16_t rolesOf(const ComponentType& type) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = slotFor(&type, mask);; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.type == &type) return s.roles;
            if (!s.type) return learn(type);
        }
    }

    /// The roles worked out from the class hierarchy, without the cache.
    static std::uint16_t classify(const ComponentType& type);

private:
    struct Slot {
        const ComponentType* type = nullptr;
        std::uint16_t roles = 0;
    };
    static std::size_t slotFor(const ComponentType* type, std::size_t mask) {
        // Types are static objects; drop the alignment bits and mix the rest.
        const auto bits = reinterpret_cast<std::uintptr_t>(type) >> 4;
        return std::size_t((bits * 0x9e3779b97f4a7c15ull) >> 40) & mask;
    }
    std::uint16_t learn(const ComponentType& type);
    void insert(const ComponentType* type, std::uint16_t roles);

    std::vector<Slot> slots_ = std::vector<Slot>(64); // power of two, kept at most half full
    std::size_t used_ = 0;
};

} // namespace engine::ui
