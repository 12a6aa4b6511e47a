#pragma once
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Implemented by components that react to events placed in animation clips. When a playing clip
/// passes an event, the animator calls `onAnimationEvent` on every component of its own object
/// that implements this interface (enabled or not, in component order), with the event's function
/// name and int argument (0 when none was authored). Return whether the name was handled; an event
/// nobody handles is logged once per animator and name.
///
/// Called during the frame's animation phase. A receiver may change the animator's parameters,
/// disable it, deactivate or destroy the object: the remaining events of that animator are then
/// not delivered this frame.
///
///     class Hero : public Component, public AnimationEventReceiver {
///         bool onAnimationEvent(std::string_view name, int arg) override {
///             static const AnimationEventTable<Hero> table{{"DealDamages", &Hero::dealDamages},
///                                                          {"UseParticleOnGround", &Hero::useParticle}};
///             return table.dispatch(*this, name, arg);
///         }
///     };
/// A derived class adds its own names and falls back: `return table.dispatch(...) || Base::onAnimationEvent(...)`.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual bool onAnimationEvent(std::string_view function, int argument) = 0;
};

/// Maps event names to member functions taking nothing or the int argument. Member pointers (not
/// captured `this`) so one static table serves every instance, copies included.
template <class C>
class AnimationEventTable {
public:
    using Plain = void (C::*)();
    using WithInt = void (C::*)(int);
    struct Entry {
        std::string_view name;
        Plain plain = nullptr;
        WithInt withInt = nullptr;
        Entry(std::string_view n, Plain p) : name(n), plain(p) {}
        Entry(std::string_view n, WithInt w) : name(n), withInt(w) {}
    };

    AnimationEventTable(std::initializer_list<Entry> entries) : entries_(entries) {}

    /// Calls the member registered under `function`; false when there is none.
    bool dispatch(C& receiver, std::string_view function, int argument) const {
        for (const Entry& e : entries_) {
            if (e.name != function) continue;
            if (e.plain)
                (receiver.*e.plain)();
            else
                (receiver.*e.withInt)(argument);
            return true;
        }
        return false;
    }

private:
    std::vector<Entry> entries_;
};

} // namespace engine
