#pragma once
#include <cassert>
#include <concepts>
#include <cstddef>
#include <memory>

namespace engine {

/// Base of everything a Handle can point at (game objects and components). Each instance owns a
/// liveness token; handles watch the token, so they read as dead as soon as the instance is freed.
/// A copy of a Trackable is a new identity with a token of its own.
class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) : Trackable() {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() = default;

    std::weak_ptr<const void> lifeToken() const { return life_; }

private:
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

/// Non-owning reference to a game object or component that knows when its target is gone.
/// It stays valid (alive) until the target is freed, which for destroyed objects is the end of the
/// frame. Never dereference a dead handle: check `alive()` (or use `get()`, which gives null).
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : ptr_(target) {
        if (target) life_ = static_cast<const Trackable*>(target)->lifeToken();
    }
    Handle(T& target) : Handle(&target) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Handle(const Handle<U>& other) : ptr_(other.rawPointer()), life_(other.rawToken()) {}

    bool alive() const { return ptr_ != nullptr && !life_.expired(); }
    explicit operator bool() const { return alive(); }
    /// The target, or null when it is gone (or was never set).
    T* get() const { return alive() ? ptr_ : nullptr; }
    T* operator->() const {
        assert(alive() && "dereferencing a dead handle");
        return ptr_;
    }
    T& operator*() const {
        assert(alive() && "dereferencing a dead handle");
        return *ptr_;
    }
    void reset() { *this = Handle(); }

    /// Same target identity (a dead handle equals only handles to the same, now dead, target).
    template <class U>
    bool operator==(const Handle<U>& other) const {
        return static_cast<const void*>(ptr_) == static_cast<const void*>(other.rawPointer()) &&
               !life_.owner_before(other.rawToken()) && !other.rawToken().owner_before(life_);
    }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return !alive(); }

    /// Checked down-cast; null handle when the target is not a U (or is gone).
    template <class U>
    Handle<U> cast() const {
        U* u = dynamic_cast<U*>(get());
        return u ? Handle<U>(u) : Handle<U>();
    }

    // For conversions between handle types; not for general use.
    T* rawPointer() const { return ptr_; }
    const std::weak_ptr<const void>& rawToken() const { return life_; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
};

} // namespace engine
