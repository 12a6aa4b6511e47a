#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class Animator;

/// The world's running animators, advanced once per frame in FramePhase::Animation (after
/// navigation, before late steps), in the order they were enabled. Animators join when enabled and
/// leave when disabled; a world service added by installAnimation.
class AnimationService {
public:
    void add(Animator& animator);
    void remove(Animator& animator);
    /// Advances every live animator by `dt` seconds of game time.
    void update(float dt);
    std::size_t count() const { return animators_.size(); }

private:
    std::vector<Handle<Animator>> animators_;
    std::vector<Handle<Animator>> snapshot_; // update's snapshot, kept for its storage
};

} // namespace engine
