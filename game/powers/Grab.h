#pragma once
#include "engine/core/Handle.h"
#include "game/powers/Power.h"

namespace engine {
class GameObject;
class LineRenderer;
} // namespace engine

namespace Kelvora {

class UnitCharacter;

/// Throws a hook on a line at the closest enemy (the closest hero for the boss), holds it stunned
/// while the hook flies, catches it, and yanks it through the air to land one unit in front of the
/// owner, which stands still from the activation until the pulled unit lands. Deals no damage.
///
/// Timeline with the defaults: hook thrown 1 s after activation, caught 0.5 s later (the 100 s hold
/// is exchanged for the real stun of `currentStunDuration`), yank at once, lasting 1 s: the owner
/// walks again 2.5 s after activation. With no unit to grab the owner stays stopped until something
/// else activates it (the next step's teleport does).
///
/// The line and its hook end move under the map on the copy's first frame, so they stay put while
/// the owner turns; the line is meant to be authored inactive (the throw shows it).
class Grab : public Power {
    ENGINE_COMPONENT(Grab)
public:
    /// The stun that holds the target while the hook flies: long enough for any flight, exchanged
    /// for the real stun at the catch.
    static constexpr float kHoldDuration = 100.0f;

    float delayToStart = 1.0f;   ///< casting pause between activation and the throw (s)
    float travelDuration = 0.5f; ///< flight of the hook to the target (s)
    float stunDuration = 1.0f;
    float addedStunDurationPerLevel = 1.0f;
    float grabSlowness = 1.0f;        ///< duration of the yank (s)
    float grabDelayAfterCatch = 0.0f; ///< pause between the catch and the yank (s)
    float forceUp = 1.0f;             ///< height of the yank's arc (world units)
    engine::Handle<engine::GameObject> catchLink; ///< effect shown on the caught unit; may be empty
    float catchLinkScale = 1.0f;
    engine::Handle<engine::LineRenderer> lineRenderer; ///< the line from the owner to the hook, a child of the template
    engine::Handle<engine::GameObject> secondLinePos;  ///< the hook's end of the line, a child of the template

    /// stunDuration + addedStunDurationPerLevel × (powerLevel − 1), read now.
    float currentStunDuration() const { return LevelScaled(stunDuration, addedStunDurationPerLevel); }
    /// The unit being grabbed (null before the throw or when there was none).
    UnitCharacter* target() const { return _target.get(); }

    void Activate() override;
    /// Picks the closest unit of the other side, holds it and sends the hook to it.
    void ThrowGrab();
    /// Pulls the caught unit to the owner along a jump arc; the owner walks again when it lands.
    void Attract();

protected:
    void onStart() override;
    void onFixedUpdate() override;
    /// The owner's death (its object, with this copy, deactivated) hides the line at once: no hook is
    /// left hanging in the air.
    void onDisable() override;

private:
    void Catch();
    void ShowCatchLink(UnitCharacter& caught, float stun);
    void SetLineVisible(bool visible);

    engine::Handle<UnitCharacter> _target;
    bool _catch = false;
};

} // namespace Kelvora
