#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class Animator;
class GameObject;
} // namespace engine

namespace Kelvora {

/// The player's avatar: the figure that stands on each step, carries the camera rig and the money
/// suitcase, and points when a hero is deployed.
class Character : public KVBehaviour {
    ENGINE_COMPONENT(Character)
public:
    /// The visible figure. It stays upright while the avatar's rig pitches to aim.
    engine::Handle<engine::GameObject> model;
    /// The money suitcase shown in the hostage deal.
    engine::Handle<engine::GameObject> suitcase;
    /// Effect of the jump to the next step (empty: none).
    std::string sfxJump;

    engine::Animator* animator() const;
    /// Empties the suitcase (a new map starts).
    void EmptySuitcase();

protected:
    void onLateUpdate() override;
};

} // namespace Kelvora
