#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
/// What a connection needs of the event it came from, whatever the event's argument types.
class EventSlots {
public:
    virtual ~EventSlots() = default;
    virtual bool disconnect(std::uint64_t id) = 0;
    virtual bool connected(std::uint64_t id) const = 0;
};
} // namespace detail

/// One listener of one event. It owns the subscription: when the connection is destroyed (with the
/// component or object that holds it), reassigned or disconnected, the listener is removed. It only
/// watches the event, so an event that goes first leaves it harmlessly disconnected. Move-only:
/// exactly one owner decides when the listener goes. A copy (made when the component that holds it is
/// copied from a template) starts disconnected: the listener stays with the original.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    Connection(const Connection&) {}
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : slots_(std::move(other.slots_)), id_(std::exchange(other.id_, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            slots_ = std::move(other.slots_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ~Connection() { disconnect(); }

    /// Removes the listener; false if it was not (or no longer) connected.
    bool disconnect() {
        const std::uint64_t id = std::exchange(id_, 0);
        auto slots = slots_.lock();
        slots_.reset();
        return id != 0 && slots && slots->disconnect(id);
    }
    /// The listener is still subscribed to a live event.
    bool connected() const {
        auto slots = slots_.lock();
        return id_ != 0 && slots && slots->connected(id_);
    }

private:
    template <class... Args>
    friend class Event;
    Connection(std::weak_ptr<detail::EventSlots> slots, std::uint64_t id) : slots_(std::move(slots)), id_(id) {}

    std::weak_ptr<detail::EventSlots> slots_;
    std::uint64_t id_ = 0;
};

/// Multicast event. Listeners run synchronously in the order they were added, and stay until the
/// Connection returned by `connect` goes (there is no way to add a listener nobody owns).
/// Re-entrancy rules: a listener removed while the event is being raised is not called afterwards;
/// a listener added while it is being raised is first called on the next raise.
/// Copying an event gives an empty event: listeners belong to the instance they were added to.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    Connection connect(Listener listener) {
        const std::uint64_t id = slots_->nextId++;
        slots_->list.push_back({id, std::move(listener)});
        return Connection(slots_, id);
    }
    /// Removes every listener; their connections read as disconnected.
    void clear() {
        for (auto& s : slots_->list) s.fn = nullptr;
        slots_->compactIfIdle();
    }
    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (const auto& s : slots_->list) n += s.fn ? 1 : 0;
        return n;
    }
    bool empty() const { return listenerCount() == 0; }

    void invoke(Args... args) {
        // Held for the whole raise: a listener may destroy the object that owns this event.
        const std::shared_ptr<Slots> slots = slots_;
        const std::size_t count = slots->list.size();
        ++slots->raising;
        for (std::size_t i = 0; i < count; ++i) {
            if (!slots->list[i].fn) continue;
            Listener fn = slots->list[i].fn; // the listener may disconnect itself while running
            fn(args...);
        }
        --slots->raising;
        slots->compactIfIdle();
    }
    void operator()(Args... args) { invoke(std::forward<Args>(args)...); }

private:
    struct Slot {
        std::uint64_t id;
        Listener fn;
    };
    struct Slots final : detail::EventSlots {
        std::vector<Slot> list;
        std::uint64_t nextId = 1;
        int raising = 0;

        bool disconnect(std::uint64_t id) override {
            for (auto& s : list)
                if (s.id == id && s.fn) {
                    s.fn = nullptr;
                    compactIfIdle();
                    return true;
                }
            return false;
        }
        bool connected(std::uint64_t id) const override {
            for (const auto& s : list)
                if (s.id == id) return bool(s.fn);
            return false;
        }
        void compactIfIdle() {
            if (raising == 0) std::erase_if(list, [](const Slot& s) { return !s.fn; });
        }
    };
    std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

} // namespace engine
