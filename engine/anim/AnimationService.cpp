#include "engine/anim/AnimationService.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace engine {

void AnimationService::add(Animator& animator) {
    const Handle<Animator> h(animator);
    if (std::find(animators_.begin(), animators_.end(), h) == animators_.end()) animators_.push_back(h);
}

void AnimationService::remove(Animator& animator) {
    const Handle<Animator> h(animator);
    std::erase_if(animators_, [&](const Handle<Animator>& a) { return a == h || !a.alive(); });
}

void AnimationService::update(float dt) {
    // A snapshot: animators may be enabled, disabled or destroyed by events while this runs. Its
    // storage is kept between frames; an update run from inside one (an event's doing) makes its own.
    std::vector<Handle<Animator>> snapshot;
    snapshot.swap(snapshot_);
    snapshot.assign(animators_.begin(), animators_.end());
    for (const auto& h : snapshot)
        if (Animator* a = h.get(); a && a->isActiveAndEnabled()) a->advance(dt);
    snapshot.clear();
    snapshot_.swap(snapshot);
}

} // namespace engine
