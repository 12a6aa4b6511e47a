#pragma once
#include <concepts>
#include <cstdint>
#include <memory>

#include "engine/core/Handle.h"

namespace engine {

/// What a tween animates, for kill-by-target and for stopping tweens whose target is gone.
///
/// Three flavours:
///  - a game object or component (from a Handle): the tween is killed, without completing, once
///    the target is freed; its getter and setter are never called after that;
///  - a shared asset (from a shared_ptr, e.g. a material): the same, watching the asset's lifetime;
///  - an opaque id (`TweenTarget::id`): only groups tweens for kill-by-target; nothing is watched.
/// Two targets are the same when they name the same instance (or the same id).
class TweenTarget {
public:
    TweenTarget() = default;
    template <class T>
    TweenTarget(const Handle<T>& handle) : key_(static_cast<const void*>(handle.rawPointer())), life_(handle.rawToken()) {
        tracked_ = key_ != nullptr;
    }
    template <class T>
        requires std::derived_from<T, Trackable>
    TweenTarget(T& object) : TweenTarget(Handle<T>(object)) {}
    template <class T>
    TweenTarget(const std::shared_ptr<T>& asset) : key_(static_cast<const void*>(asset.get())), life_(asset) {
        tracked_ = key_ != nullptr;
    }
    /// A plain identity; `key` is never dereferenced.
    static TweenTarget id(const void* key) {
        TweenTarget t;
        t.key_ = key;
        return t;
    }
    static TweenTarget id(std::uint64_t key) {
        TweenTarget t;
        t.number_ = key;
        t.numeric_ = true;
        return t;
    }

    /// No target set.
    bool empty() const { return key_ == nullptr && !numeric_; }
    /// Lifetime is watched (a handle or shared asset).
    bool tracked() const { return tracked_; }
    /// False once a watched target has been freed; always true for ids and for no target.
    bool alive() const { return !tracked_ || !life_.expired(); }

    /// Watched targets compare by instance (whatever base class the handle was typed as); ids by
    /// value; a watched target equals an id of the same address.
    bool operator==(const TweenTarget& other) const {
        if (numeric_ || other.numeric_) return numeric_ == other.numeric_ && number_ == other.number_;
        if (tracked_ && other.tracked_) return !life_.owner_before(other.life_) && !other.life_.owner_before(life_);
        return key_ == other.key_;
    }

private:
    const void* key_ = nullptr;
    std::weak_ptr<const void> life_;
    std::uint64_t number_ = 0;
    bool tracked_ = false;
    bool numeric_ = false;
};

} // namespace engine
