/*
 * Plays a controller on a game object by writing sampled poses into the transforms of its
 * children. Binding resolves the controller's channels to objects and remembers their initial
 * pose; each frame the playback then advances, a pose is evaluated over that rest pose and written
 * out, and fired events go to the object's components. The bindings, rest pose and evaluated pose
 * are parallel lists in channel order. The controller can be replaced at any time, so setters and
 * the frame step first bring the playback in line with it.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimationService.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Animator, Component, "Animator") {
    fields.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .check([](const Animator& a) -> std::string {
            // A track naming a bone the object lacks would animate nothing, silently, for good.
            if (!a.controller) return {};
            // Reports the first missing child only. An empty path means the object itself and
            // needs no lookup.
            for (const AnimChannel& channel : a.controller->channels())
                if (!channel.path.empty() && !a.gameObject().findChild(channel.path))
                    return "has a controller that animates '" + channel.path + "', which is no child of this object";
            return {};
        });
}

namespace {

const char* typeWord(AnimParameterType type) {
    switch (type) {
    case AnimParameterType::Bool: return "a bool";
    case AnimParameterType::Int: return "an int";
    case AnimParameterType::Float: return "a float";
    case AnimParameterType::Trigger: return "a trigger";
    }
    return "?";
}

// Names one channel, for example "Body/ArmL|localScale". The property is part of the key because
// one child can have several channels, each with its own initial value.
std::string channelKey(const AnimChannel& channel) { return channel.path + "|" + animPropertyName(channel.property); }

} // namespace

// Copies the authored settings only. Bindings and the remembered pose belong to the source's own
// children, so the copy has to build its own when it is created.
Animator::Animator(const Animator& other) : Component(other), controller(other.controller), speed(other.speed) {}

// Inserting the key tells whether it is new, so a problem met every frame is logged once per
// animator. Callers prefix their keys, as in "param:" and "state:", to keep equal names from
// hiding each other's warnings.
void Animator::warnOnce(const std::string& key, const std::string& message) const {
    if (!warned_.insert(key).second) return;
    const std::string where = attached() ? gameObject().hierarchyPath() : std::string("(detached)");
    if (attached()) world().log().warning("Animator on '" + where + "': " + message);
}

// Fills only the half of the value that the property uses: the rotation for Euler angle channels,
// the vector for the others. A target that is gone gives a default value.
ChannelValue Animator::currentValue(const Binding& binding) const {
    ChannelValue v;
    if (GameObject* o = binding.target.get()) {
        const Transform& t = o->transform();
        switch (binding.property) {
        case AnimProperty::LocalPosition: v.vector = t.localPosition(); break;
        case AnimProperty::LocalEulerAngles: v.rotation = t.localRotation(); break;
        case AnimProperty::LocalScale: v.vector = t.localScale(); break;
        }
    }
    return v;
}

// Rebuilds the bindings and rest pose from the current controller. Without writeInitialPose the
// parts stay as they are until the next written pose, so a controller swap does not snap them back
// first.
void Animator::bind(bool writeInitialPose) {
    bindings_.clear();
    rest_.clear();
    if (!controller) return;
    for (const AnimChannel& channel : controller->channels()) {
        GameObject* target = channel.path.empty() ? &gameObject() : gameObject().findChild(channel.path);
        if (!target) warnOnce("child:" + channel.path, "no child '" + channel.path + "' to animate; its tracks are skipped");
        // A channel without a target still gets an entry here and in the rest pose; skipping it
        // would shift the later channels against their indices.
        bindings_.push_back({Handle<GameObject>(target), channel.property});
        // The initial pose is the one found the first time a channel was bound (at creation for
        // the authored controller); later rebinds return to it.
        const std::string key = channelKey(channel);
        auto it = std::find_if(initialPose_.begin(), initialPose_.end(), [&](const auto& e) { return e.first == key; });
        // A missing child is not remembered, so if it exists at a later bind its real pose is
        // captured then instead of a default.
        if (it == initialPose_.end() && target) {
            initialPose_.emplace_back(key, currentValue(bindings_.back()));
            it = initialPose_.end() - 1;
        }
        rest_.push_back(it != initialPose_.end() ? it->second : ChannelValue{});
    }
    if (writeInitialPose) {
        pose_ = rest_;
        writePose();
    }
}

void Animator::writePose() {
    // Both sizes are checked because a bind that does not write leaves the pose from before, which
    // may be empty or sized for another controller.
    for (std::size_t i = 0; i < bindings_.size() && i < pose_.size(); ++i) {
        GameObject* o = bindings_[i].target.get();
        // A target can be destroyed after binding, and it may never have been found; both end
        // here.
        if (!o) continue;
        Transform& t = o->transform();
        // A channel the current clips hold still writes the value its part already has: leave
        // the part alone, so it (and everything below it) does not count as moved.
        switch (bindings_[i].property) {
        case AnimProperty::LocalPosition:
            if (t.localPosition() != pose_[i].vector) t.setLocalPosition(pose_[i].vector);
            break;
        case AnimProperty::LocalEulerAngles:
            // Compares against the normalized rotation, so a blended quaternion that differs from
            // the part's only in length does not count as a change.
            if (t.localRotation() != glm::normalize(pose_[i].rotation)) t.setLocalRotation(pose_[i].rotation);
            break;
        case AnimProperty::LocalScale:
            if (t.localScale() != pose_[i].vector) t.setLocalScale(pose_[i].vector);
            break;
        }
    }
}

void Animator::onCreate() {
    // From here on a controller change also rebinds. Before creation only the playback follows it,
    // and the bind below catches up.
    created_ = true;
    bind(false);
    // A setter or play() called before creation has already given the playback this controller;
    // resetting again would discard what it did.
    if (playback_.controller() != controller) playback_.reset(controller);
}

void Animator::onEnable() {
    if (auto* service = world().services().find<AnimationService>())
        service->add(*this);
    else
        warnOnce("service", "the animation module is not installed (installAnimation); nothing will play");
}

void Animator::onDisable() {
    if (auto* service = world().services().find<AnimationService>()) service->remove(*this);
}

void Animator::setController(std::shared_ptr<AnimatorController> newController) {
    controller = std::move(newController);
    // Resets even when the same controller is passed in, unlike syncPlayback, so this call also
    // restarts playback.
    playback_.reset(controller);
    if (created_) bind(false);
}

// The common gate for typed access: gives the parameter's index, or -1 after a warning. Types must
// match exactly, so setFloat on an int parameter is ignored, not converted. Callers must test for
// -1 before using the index.
int Animator::parameter(std::string_view name, AnimParameterType type, const char* call) const {
    if (!controller) {
        warnOnce("controller", std::string(call) + " without a controller; ignored");
        return -1;
    }
    const int index = controller->findParameter(name);
    if (index < 0) {
        warnOnce("param:" + std::string(name), std::string(call) + ": no parameter '" + std::string(name) + "'; ignored");
        return -1;
    }
    const AnimParameterType actual = controller->parameters[std::size_t(index)].type;
    if (actual != type) {
        warnOnce("type:" + std::string(name) + call, std::string(call) + ": '" + std::string(name) + "' is " +
                                                         typeWord(actual) + ", not " + typeWord(type) + "; ignored");
        return -1;
    }
    return index;
}

// The controller field can be assigned directly, without setController, so the change is noticed
// here by comparing pointers. Call this before using an index from the current controller on the
// playback.
void Animator::syncPlayback() {
    if (playback_.controller() == controller) return;
    playback_.reset(controller);
    if (created_) bind(false);
}

namespace {
// Lets const getters work without syncing. The index belongs to the given controller, so while the
// playback still holds another one it must not be used there; the authored default is returned
// instead.
float readValue(const AnimatorPlayback& playback, const std::shared_ptr<AnimatorController>& controller, int index) {
    if (playback.controller() == controller) return playback.floatValue(index);
    return controller->parameters[std::size_t(index)].defaultValue; // not played yet: the default
}
} // namespace

void Animator::setBool(std::string_view name, bool value) {
    const int i = parameter(name, AnimParameterType::Bool, "setBool");
    if (i < 0) return;
    syncPlayback();
    // All parameter types share float storage: bools and triggers are 0 or 1.
    playback_.setValue(i, value ? 1.0f : 0.0f);
}

bool Animator::getBool(std::string_view name) const {
    const int i = parameter(name, AnimParameterType::Bool, "getBool");
    return i >= 0 && readValue(playback_, controller, i) != 0.0f;
}

void Animator::setInteger(std::string_view name, int value) {
    const int i = parameter(name, AnimParameterType::Int, "setInteger");
    if (i < 0) return;
    syncPlayback();
    // A float holds whole numbers exactly up to 16,777,216 in size; beyond that some ints are
    // rounded, so 16,777,217 reads back as 16,777,216.
    playback_.setValue(i, float(value));
}

int Animator::getInteger(std::string_view name) const {
    const int i = parameter(name, AnimParameterType::Int, "getInteger");
    return i < 0 ? 0 : int(std::lround(readValue(playback_, controller, i)));
}

void Animator::setFloat(std::string_view name, float value) {
    const int i = parameter(name, AnimParameterType::Float, "setFloat");
    if (i < 0) return;
    syncPlayback();
    playback_.setValue(i, value);
}

float Animator::getFloat(std::string_view name) const {
    const int i = parameter(name, AnimParameterType::Float, "getFloat");
    return i < 0 ? 0.0f : readValue(playback_, controller, i);
}

void Animator::setTrigger(std::string_view name) {
    const int i = parameter(name, AnimParameterType::Trigger, "setTrigger");
    if (i < 0) return;
    syncPlayback();
    // Raising a trigger that is already at 1 writes the same value, so repeated calls do not add
    // up.
    playback_.setValue(i, 1.0f);
}

void Animator::resetTrigger(std::string_view name) {
    const int i = parameter(name, AnimParameterType::Trigger, "resetTrigger");
    if (i < 0) return;
    syncPlayback();
    playback_.setValue(i, 0.0f);
}

bool Animator::hasParameter(std::string_view name) const { return controller && controller->findParameter(name) >= 0; }

void Animator::play(std::string_view stateName, float normalizedTime) {
    if (!controller) {
        warnOnce("controller", "play without a controller; ignored");
        return;
    }
    const int state = controller->findState(stateName);
    if (state < 0) {
        warnOnce("state:" + std::string(stateName), "play: no state '" + std::string(stateName) + "'; ignored");
        return;
    }
    // Comes after the name check, so an unknown state leaves the playback alone, and before play,
    // because the index is only valid for the current controller.
    syncPlayback();
    playback_.play(state, normalizedTime);
}

void Animator::rebind() {
    playback_.reset(controller);
    // Restoring the pose needs the object's children, so a detached animator resets its playback
    // only.
    if (attached()) bind(true);
}

std::string_view Animator::currentStateName() const {
    if (!playback_.ready()) return {};
    // Uses the playback's controller, not the field: after a direct assignment the state index
    // still belongs to the old one. The view points into that controller's state and must not
    // outlive it.
    return playback_.controller()->states[std::size_t(playback_.currentState())].name;
}

std::string_view Animator::nextStateName() const {
    if (!playback_.ready() || !playback_.inTransition()) return {};
    return playback_.controller()->states[std::size_t(playback_.nextState())].name;
}

float Animator::normalizedTime() const { return playback_.ready() ? float(playback_.normalizedTime()) : 0.0f; }

// One frame: move the playback on, evaluate the pose over the rest pose, write it, then deliver
// events. Events come last so that receivers see this frame's pose, and because a receiver may
// destroy this animator, after which no member may be touched.
void Animator::advance(float dt) {
    if (!controller) return;
    syncPlayback();
    float rate = speed;
    if (rate < 0.0f) {
        warnOnce("speed", "negative playback speed; treated as 0");
        rate = 0.0f;
    }
    const auto playing = playback_.controller(); // keeps the clips the fired events point into alive
    std::vector<AnimatorPlayback::FiredEvent> fired;
    // Speed scales the time step: 0.02 seconds at speed 2 moves the playback by 0.04, and a speed
    // of 0 passes a step of zero.
    playback_.advance(double(dt) * double(rate), fired);
    playback_.evaluate(rest_, pose_);
    writePose();
    if (!fired.empty()) deliver(fired);
}

void Animator::deliver(const std::vector<AnimatorPlayback::FiredEvent>& fired) {
    // Taken before the first call so that survival can be tested through a local handle. The test
    // must come before other member access, and it returns at once, skipping the unhandled warning
    // too.
    const Handle<Animator> self(this);
    std::vector<Handle<Component>> receivers;
    // Receivers are gathered once, as handles: a component added by a receiver gets none of this
    // batch, and one destroyed meanwhile gives null and is passed over.
    for (const auto& c : gameObject().components())
        if (dynamic_cast<AnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get());
    for (const auto& f : fired) {
        bool handled = false;
        for (const auto& h : receivers) {
            auto* receiver = dynamic_cast<AnimationEventReceiver*>(h.get());
            // The call stands left of the or on purpose: with the operands swapped,
            // short-circuiting would skip the remaining receivers once one had handled the event.
            if (receiver) handled = receiver->onAnimationEvent(f.event->function, f.event->argument) || handled;
            // A receiver may end this animator's frame (disable, deactivate, destroy, quit).
            if (!self.alive() || !isActiveAndEnabled()) return;
        }
        if (!handled)
            warnOnce("event:" + f.event->function, "no component handles animation event '" + f.event->function + "'");
    }
}

} // namespace engine
