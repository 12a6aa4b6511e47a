/*
 * Links a component to its object and world through `owner_`. The accessors assert that there is
 * an owner, while `setEnabled` and the delayed calls also accept a component without one.
 */
#include "engine/core/Component.h"

#include <cassert>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

const ComponentType& Component::staticType() {
    static const ComponentType type("Component", nullptr, nullptr);
    return type;
}

// Members not listed here take their in-class defaults, so a new field that copies must keep has
// to be added.
Component::Component(const Component& other) : Trackable(other), enabled_(other.enabled_) {}

Component::~Component() = default;

GameObject& Component::gameObject() const {
    assert(owner_ && "component not attached to an object");
    return *owner_;
}

Transform& Component::transform() const { return gameObject().transform(); }

World& Component::world() const { return gameObject().world(); }

void Component::setEnabled(bool enabled) {
    if (!owner_) {
        enabled_ = enabled;
        return;
    }
    // Once attached, the change is left to the world; the flag is not written here.
    owner_->world().setComponentEnabled(*this, enabled);
}

ScheduledCall Component::invoke(float delay, std::function<void()> callback, bool realTime) {
    // The negative rate marks a call that does not repeat.
    return invokeRepeating(delay, -1.0f, std::move(callback), realTime);
}

ScheduledCall Component::invokeRepeating(float delay, float repeatRate, std::function<void()> callback,
                                         bool realTime) {
    // `owner_` comes first because the activity test and the log are reached through it; without
    // an owner the empty result comes with no warning. Being disabled is no ground for refusal.
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) {
        // Such a call could never run (it would be dropped at once); say so instead of losing it silently.
        if (owner_)
            owner_->world().log().warning("delayed call on '" + owner_->name() +
                                          "' refused: the object is inactive or destroyed");
        return {};
    }
    World& w = owner_->world();
    return w.scheduler().schedule(*this, delay, repeatRate, realTime, std::move(callback), w.clock());
}

} // namespace engine
