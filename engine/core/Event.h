#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// Identity of one listener of one event, needed to remove it (lambdas cannot be compared).
struct Connection {
    std::uint64_t id = 0;
    bool valid() const { return id != 0; }
    bool operator==(const Connection&) const = default;
};

/// Multicast event. Listeners run synchronously in the order they were added.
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
        const Connection c{nextId_++};
        slots_.push_back({c.id, std::move(listener)});
        return c;
    }
    /// Removes the listener; false if it was not (or no longer) connected.
    bool disconnect(Connection c) {
        for (auto& s : slots_) {
            if (s.id == c.id && s.fn) {
                s.fn = nullptr;
                if (raising_ == 0) compact();
                return true;
            }
        }
        return false;
    }
    void clear() {
        for (auto& s : slots_) s.fn = nullptr;
        if (raising_ == 0) compact();
    }
    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (const auto& s : slots_) n += s.fn ? 1 : 0;
        return n;
    }
    bool empty() const { return listenerCount() == 0; }

    void invoke(Args... args) {
        const std::size_t count = slots_.size();
        ++raising_;
        for (std::size_t i = 0; i < count; ++i) {
            if (!slots_[i].fn) continue;
            Listener fn = slots_[i].fn; // the listener may disconnect itself while running
            fn(args...);
        }
        if (--raising_ == 0) compact();
    }
    void operator()(Args... args) { invoke(std::forward<Args>(args)...); }

private:
    struct Slot {
        std::uint64_t id;
        Listener fn;
    };
    void compact() {
        std::erase_if(slots_, [](const Slot& s) { return !s.fn; });
    }
    std::vector<Slot> slots_;
    std::uint64_t nextId_ = 1;
    int raising_ = 0;
};

} // namespace engine
