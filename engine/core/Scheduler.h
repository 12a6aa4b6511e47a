#pragma once
#include <cstddef>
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
///
/// Pending calls wait in one heap per clock, earliest first, so a frame only touches the calls that
/// are due. Calls of dropped owners are discarded when they reach the top of their heap, or when the
/// heaps have doubled since they were last swept, whichever comes first.
class Scheduler {
public:
    ScheduledCall schedule(Component& owner, double delay, double repeatRate, bool realTime,
                           std::function<void()> callback, const Clock& clock);
    /// Stops a pending call, or a call whose callback is running (a repeating one then stops there).
    /// True when the call would still have run.
    bool cancel(ScheduledCall call);
    /// Runs what is due at this frame; calls scheduled meanwhile wait for a later frame.
    void runDue(const Clock& clock);
    /// Calls still waiting (for tests and diagnostics); dropped owners are not counted.
    std::size_t pendingCount() const;
    void clear();

private:
    struct Entry {
        std::uint64_t id = 0; // 0: a free slot
        Component* owner = nullptr;
        std::weak_ptr<const void> ownerLife;
        std::uint32_t ownerEpoch = 0;
        double due = 0;
        double repeat = -1; // < 0: once
        bool realTime = false;
        bool running = false; // its callback is being called; cancel() clears it
        std::uint64_t frameScheduled = 0;
        std::function<void()> callback; // empty while running
    };
    /// A call's place in its clock's heap. Keys of cancelled or discarded calls stay behind until
    /// they reach the top or a sweep, and are recognised because their id no longer matches a slot.
    struct Key {
        double due;
        std::uint64_t id;
    };
    using Heap = std::vector<Key>;
    /// Heap order: the earliest due time on top, then the earliest scheduled.
    static bool later(const Key& a, const Key& b) { return a.due != b.due ? a.due > b.due : a.id > b.id; }
    static void push(Heap& heap, Key key);
    static Key pop(Heap& heap);

    Entry* find(std::uint64_t id);
    const Entry* find(std::uint64_t id) const;
    bool ownerStillValid(const Entry& e) const;
    bool wantsToRun(const Entry& e) const { return e.callback && ownerStillValid(e); }
    std::uint32_t takeSlot();
    void release(Entry& e);
    Heap& heapOf(bool realTime) { return realTime ? realTime_ : scaled_; }
    void collectDue(Heap& heap, double now, std::uint64_t frame, std::vector<Key>& batch);
    void runOne(const Key& key, std::uint64_t frame);
    void sweepDropped();

    std::vector<Entry> slots_;
    std::vector<std::uint32_t> freeSlots_;
    Heap scaled_;
    Heap realTime_;
    std::vector<Key> spareBatch_; // keeps the batch's capacity from frame to frame
    std::vector<Key> deferred_;   // collectDue's calls scheduled in the frame being run
    static constexpr std::size_t kMinSweepKeys = 256; // a sweep visits every key: never below this
    std::size_t sweepAbove_ = kMinSweepKeys;          // heap keys past which dropped calls are swept out
    std::uint64_t nextSequence_ = 1;
};

} // namespace engine
