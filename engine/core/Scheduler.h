#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class Clock;

/// Identity of a scheduled call, to cancel it. Default-constructed = nothing scheduled.
struct ScheduledCall {
    std::uint64_t id = 0;
    bool valid() const { return id != 0; }
};

/// Delayed callbacks owned by components. Rules:
///  - a call runs in the first frame whose clock (scaled or real) has passed its due time, during the
///    world's callback phase; never in the frame it was scheduled, so a delay of 0 means next frame;
///  - it is dropped for good when its owner is destroyed or the owner's object is deactivated
///    (re-activation does not bring it back); disabling only the component keeps it;
///  - calls due in the same frame run in order of due time, then of scheduling.
class Scheduler {
public:
    ScheduledCall schedule(Component& owner, double delay, double repeatRate, bool realTime,
                           std::function<void()> callback, const Clock& clock);
    bool cancel(ScheduledCall call);
    /// Runs what is due at this frame; calls scheduled meanwhile wait for a later frame.
    void runDue(const Clock& clock);
    /// Calls still waiting (for tests and diagnostics); dropped owners are not counted.
    std::size_t pendingCount() const;
    void clear() { entries_.clear(); }

private:
    struct Entry {
        std::uint64_t id;
        Component* owner;
        std::weak_ptr<const void> ownerLife;
        std::uint32_t ownerEpoch;
        double due;
        double repeat; // < 0: once
        bool realTime;
        std::uint64_t frameScheduled;
        std::function<void()> callback;
    };
    bool ownerStillValid(const Entry& e) const;

    std::vector<Entry> entries_;
    std::vector<Entry>* running_ = nullptr; // the batch being run, so cancel() reaches it
    std::uint64_t nextId_ = 1;
};

} // namespace engine
