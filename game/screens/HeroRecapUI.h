#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class GameObject;
}

namespace Kelvora {

class Hero;
class HeroRecapSlot;

/// The recap panel of the result screens: one row per hero deployed on the map that gained at least
/// one level, in the order they were first deployed, popping in 0.2 s apart once the panel's own
/// pop-in has ended. A hero deployed more than once (the refill sends a new copy) has one row, from
/// its first copy's start to its last copy's end. More rows than the panel holds are drawn smaller.
class HeroRecapUI : public KVBehaviour {
    ENGINE_COMPONENT(HeroRecapUI)
public:
    engine::Handle<engine::GameObject> content; ///< parent of the rows
    engine::Handle<HeroRecapSlot> heroRecapSlotTemplate;

    static constexpr float kPanelPopDuration = 0.5f;
    static constexpr float kRowInterval = 0.2f;

    /// One hero of the map: the copy it entered with and the copy it left with (the same unless the
    /// hero was sent again).
    struct Entry {
        const Hero* first = nullptr;
        const Hero* last = nullptr;
    };
    /// The heroes deployed on the current map, in the order of their first deployment.
    static std::vector<Entry> DeployedHeroes();
    /// Whether the hero gained a level on this map. A hero's end snapshot is taken when it dies, and the
    /// heroes still on the field after a loss die one by one after the screen has come, so for a copy
    /// still alive its level now stands for the one its death will record.
    static bool LevelledUp(const Entry& entry);
    /// Some hero deployed on the current map gained a level.
    static bool AnyDeployedHeroLevelledUp();

    /// Activates the panel, pops it in, then builds the rows.
    void Display() override;
    /// A row for each deployed hero that levelled, each popping `kRowInterval` after the previous.
    void CreateSlots();
    /// Destroys every row, the last first.
    void ClearSlots();
    const std::vector<engine::Handle<HeroRecapSlot>>& slots() const { return _slots; }

private:
    /// Scales the rows down when they are taller together than `content`.
    void FitRows();
    std::vector<engine::Handle<HeroRecapSlot>> _slots;
};

} // namespace Kelvora
