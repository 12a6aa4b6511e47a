#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorPlayback.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class GameObject;

/// Plays an AnimatorController on the named children of its object (a procedural rig: Body, Head,
/// ArmL ...). Advanced once per frame by the animation system (installAnimation) with the frame's
/// game time × `speed`, while the component is enabled and its object active; it keeps its state
/// and pose while disabled. Events of the clips go to the object's AnimationEventReceivers.
///
/// Binding: when created, the animator finds the child of every channel the controller animates
/// (paths relative to its object) and records its local pose as the initial pose. A missing child
/// is reported once and skipped. Only channels some clip animates are ever written; a state whose
/// clip lacks a channel shows the initial pose there.
///
/// Parameters are addressed by name; an unknown name or a call of the wrong type is reported once
/// per name and ignored (getters then give false / 0).
class Animator : public Component {
    ENGINE_COMPONENT(Animator)
public:
    /// Authored: the controller (shared asset). Set it through setController at run time.
    std::shared_ptr<AnimatorController> controller;
    /// Authored: playback speed; 0 freezes the animation (a stun), negative values count as 0.
    float speed = 1.0f;

    Animator() = default;
    /// Copies the authored fields only; the copy binds to its own object's children.
    Animator(const Animator& other);

    /// Replaces the controller: rebinds and starts its default state with default parameters.
    void setController(std::shared_ptr<AnimatorController> newController);

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    /// Stays set until a transition that tests it is taken (or resetTrigger).
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool hasParameter(std::string_view name) const;

    /// Jumps to a state (no cross-fade); an unknown name is reported and ignored.
    void play(std::string_view stateName, float normalizedTime = 0.0f);
    /// Back to the start: the initial pose written at once, the default state, parameter defaults.
    /// Children are looked up again (after the rig changed).
    void rebind();

    /// Empty when there is no controller.
    std::string_view currentStateName() const;
    std::string_view nextStateName() const;
    bool isInState(std::string_view stateName) const { return currentStateName() == stateName; }
    /// Normalised time of the current state (0 at its start, 1 at its clip's end, growing on).
    float normalizedTime() const;
    bool isInTransition() const { return playback_.inTransition(); }

    /// One frame: advances by `dt` seconds of game time × speed, writes the pose, then delivers the
    /// events passed. Called by the animation system.
    void advance(float dt);

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    struct Binding {
        Handle<GameObject> target; // dead when the child is missing
        AnimProperty property;
    };
    void bind(bool writeInitialPose);
    /// Keeps the playback in step with the `controller` field (content or code may set it directly),
    /// so values never land in another controller's parameter slots.
    void syncPlayback();
    void writePose();
    void deliver(const std::vector<AnimatorPlayback::FiredEvent>& fired);
    /// Index of a parameter of `type`, or -1 (reported once).
    int parameter(std::string_view name, AnimParameterType type, const char* call) const;
    void warnOnce(const std::string& key, const std::string& message) const;
    ChannelValue currentValue(const Binding& binding) const;

    AnimatorPlayback playback_;
    std::vector<Binding> bindings_;          // one per controller channel
    std::vector<ChannelValue> rest_;         // initial pose per channel
    std::vector<ChannelValue> pose_;         // scratch
    std::vector<std::pair<std::string, ChannelValue>> initialPose_; // by "path|property", from the first binding
    mutable std::set<std::string> warned_;
    bool created_ = false;
};

} // namespace engine
