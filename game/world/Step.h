#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class GameObject;
}

namespace Kelvora {

class UnitCharacter;

/// One stage of a map: a group of enemies and the place the avatar stands while it is played.
/// Waiting (enemies inactive) → playing (after StartStep) → cleared (no enemy left).
class Step : public KVBehaviour {
    ENGINE_COMPONENT(Step)
public:
    /// The enemy-side units of this step still alive, in hierarchy order; filled on the first frame,
    /// each enemy removes itself when it dies.
    std::vector<engine::Handle<UnitCharacter>> enemies;
    /// Where the avatar stands (its position and local Euler angles are used).
    engine::Handle<engine::GameObject> startPos;
    float jumpForce = 5.0f; ///< height of the avatar's jump to this step
    float jumpTime = 1.0f;  ///< seconds of that jump

    /// Turns the avatar toward the start rotation (0.5 s, shortest way) while it jumps to the start
    /// position; when it lands the heroes are brought over and the step starts.
    void GoTo();
    /// Control back to the player, deployment allowed, enemies activated in list order.
    void StartStep();
    /// True when no enemy is left (the heroes then get their victory hook first).
    bool CheckEnd();
    /// Collects the step's enemy-side units; runs on the first frame.
    void SetEnemies();

protected:
    void onStart() override;
};

} // namespace Kelvora
