#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/ComponentType.h"
#include "engine/core/Handle.h"
#include "engine/core/Scheduler.h"

namespace engine {

class GameObject;
class Transform;
class World;

/// Declares a component class's type description and copy operation. Put it first in the class
/// body; define the description with ENGINE_DEFINE_COMPONENT in the .cpp. Every concrete component
/// class needs it (a class without it would be copied as its base when a template is instantiated;
/// the world asserts against that).
#define ENGINE_COMPONENT(Class)                                                                        \
public:                                                                                                \
    using EngineComponentClass = Class;                                                                \
    static const ::engine::ComponentType& staticType();                                               \
    const ::engine::ComponentType& componentType() const override { return staticType(); }             \
    std::unique_ptr<::engine::Component> clone() const override {                                      \
        if constexpr (std::is_abstract_v<Class>)                                                       \
            return nullptr;                                                                            \
        else                                                                                           \
            return std::make_unique<Class>(*this);                                                     \
    }                                                                                                  \
                                                                                                       \
private:

/// Base of every behaviour attached to a game object.
///
/// Lifecycle, driven by the world (see World::step for the frame order):
///  - onCreate: once, when the object is first active in the hierarchy (inside instantiate for an
///    object instantiated active); never for an object that was never active. Runs whether or not
///    the component is enabled.
///  - onEnable: right after onCreate when enabled, and on every later re-enable / re-activation.
///  - onStart: once, before the first per-frame step, only while enabled (see World::step for when).
///  - onFixedUpdate / onUpdate / onLateUpdate: while enabled and active, after onStart.
///  - onDisable: on disable, on deactivation of the object or an ancestor, and before destruction.
///  - onDestroy: when destroyed (end of the frame), only if onCreate ran.
///  - onPause / onQuit: application notices, sent to components of active objects.
///
/// Copying a component (template instantiation) copies its fields; its identity, its owner and its
/// lifecycle state are fresh.
class Component : public Trackable {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    static const ComponentType& staticType();
    virtual const ComponentType& componentType() const { return staticType(); }
    /// A copy of this component's authored state, not attached to any object.
    virtual std::unique_ptr<Component> clone() const = 0;

    GameObject& gameObject() const;
    Transform& transform() const;
    World& world() const;
    bool attached() const { return owner_ != nullptr; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled, created, and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }
    bool hasStarted() const { return started_; }

    /// Runs `callback` once, `delay` seconds later (scaled game time, or real time). It runs in the
    /// first frame whose clock has passed the delay, never inside this call (even for 0). It is
    /// dropped for good when this component is destroyed or its object deactivated.
    ScheduledCall invoke(float delay, std::function<void()> callback, bool realTime = false);
    /// Waits `delay`, then calls `callback` every `repeatRate` seconds, until dropped or cancelled.
    ScheduledCall invokeRepeating(float delay, float repeatRate, std::function<void()> callback, bool realTime = false);

    template <class T>
    T* getComponent() const;

protected:
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    // The per-frame hooks below note when they are the base's empty versions, so the world stops
    // calling them for that component (most components never override them). An override must not
    // call these base versions.
    virtual void onFixedUpdate() { hasNoFixedStep_ = true; }
    virtual void onUpdate() { hasNoUpdate_ = true; }
    virtual void onLateUpdate() { hasNoLateUpdate_ = true; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onPause(bool /*paused*/) {}
    virtual void onQuit() {}

private:
    friend class World;
    friend class GameObject;
    friend class Scheduler;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;  // onCreate ran
    bool live_ = false;     // onEnable ran and onDisable not since
    bool started_ = false;  // onStart ran
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    std::uint32_t activationEpoch_ = 0; // bumped on deactivation/destruction; drops scheduled calls
    std::int64_t phaseSlot_[3] = {-1, -1, -1}; // index in the world's fixed / update / late lists
    std::uint64_t lastUpdateFrame_ = 0, lastLateFrame_ = 0, lastFixedStep_ = 0;
    bool hasNoFixedStep_ = false, hasNoUpdate_ = false, hasNoLateUpdate_ = false;
    bool hasNoPhase(int phase) const { return phase == 0 ? hasNoFixedStep_ : phase == 1 ? hasNoUpdate_ : hasNoLateUpdate_; }
};

} // namespace engine

#include "engine/core/GameObject.h"

template <class T>
T* engine::Component::getComponent() const {
    return gameObject().getComponent<T>();
}

namespace engine::detail {
template <class T>
concept DescribedComponent = std::is_base_of_v<Component, T> && requires { typename T::EngineComponentClass; } &&
                             std::is_same_v<typename T::EngineComponentClass, T>;
} // namespace engine::detail

template <class T>
T* engine::detail::componentAs(Component* c) {
    // Only a class with its own description can be matched by it; anything else (an interface, a
    // class that inherits its base's description) goes through dynamic_cast.
    if constexpr (DescribedComponent<T>) {
        static const ComponentType& wanted = T::staticType();
        return c && c->componentType().isA(wanted) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}
