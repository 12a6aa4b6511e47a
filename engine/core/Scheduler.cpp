#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"

namespace engine {

namespace {

// A call's id is its scheduling sequence number above the index of its slot: the id finds the slot
// at once, never repeats (so a stale ScheduledCall or heap key cannot reach a later call in the same
// slot), and ordering by id is ordering by scheduling. 2^24 calls may wait at once, and 2^40 calls
// may be scheduled in a world's life (two hundred days at a thousand calls a frame).
constexpr unsigned kSlotBits = 24;
constexpr std::uint64_t kSlotMask = (std::uint64_t(1) << kSlotBits) - 1;

// Delays arrive as floats: a microsecond of slack keeps 0.1f from slipping a frame past 0.1 s.
constexpr double kDueSlack = 1e-6;

} // namespace

ScheduledCall Scheduler::schedule(Component& owner, double delay, double repeatRate, bool realTime,
                                  std::function<void()> callback, const Clock& clock) {
    const double now = realTime ? clock.unscaledTimePrecise() : clock.timePrecise();
    const std::uint32_t slot = takeSlot();
    Entry& e = slots_[slot];
    e.id = (nextSequence_++ << kSlotBits) | slot;
    e.owner = &owner;
    e.ownerLife = owner.lifeToken();
    e.ownerEpoch = owner.activationEpoch_;
    e.due = now + std::max(0.0, delay);
    e.repeat = repeatRate;
    e.realTime = realTime;
    e.running = false;
    e.frameScheduled = clock.frameCount();
    e.callback = std::move(callback);
    const ScheduledCall call{e.id};
    push(heapOf(realTime), Key{e.due, e.id});
    if (scaled_.size() + realTime_.size() > sweepAbove_) sweepDropped();
    return call;
}

bool Scheduler::cancel(ScheduledCall call) {
    Entry* e = call.valid() ? find(call.id) : nullptr;
    if (!e) return false;
    if (e->running) {
        // Its callback is under way: runOne() sees the flag gone and lets the call end there.
        e->running = false;
        return true;
    }
    const bool wouldRun = wantsToRun(*e);
    release(*e); // its key stays in the heap, matching no slot any more
    return wouldRun;
}

void Scheduler::runDue(const Clock& clock) {
    const std::uint64_t frame = clock.frameCount();
    // A local batch keeps runDue safe should a callback step the world; the spare keeps its capacity.
    std::vector<Key> batch = std::move(spareBatch_);
    batch.clear();
    collectDue(scaled_, clock.timePrecise(), frame, batch);
    const auto scaledDue = std::ptrdiff_t(batch.size());
    collectDue(realTime_, clock.unscaledTimePrecise(), frame, batch);
    // Each clock's calls came out in order; one order across both, as for calls of one clock.
    std::inplace_merge(batch.begin(), batch.begin() + scaledDue, batch.end(),
                       [](const Key& a, const Key& b) { return later(b, a); });
    for (const Key& key : batch) runOne(key, frame);
    spareBatch_ = std::move(batch);
}

std::size_t Scheduler::pendingCount() const {
    return std::size_t(std::count_if(slots_.begin(), slots_.end(), [&](const Entry& e) { return wantsToRun(e); }));
}

void Scheduler::clear() {
    // Slots only: ids never repeat, so keys of a batch being run match nothing any more.
    slots_.clear();
    freeSlots_.clear();
    scaled_.clear();
    realTime_.clear();
    sweepAbove_ = kMinSweepKeys;
}

// ---------------------------------------------------------------------------------------------

Scheduler::Entry* Scheduler::find(std::uint64_t id) {
    return const_cast<Entry*>(std::as_const(*this).find(id));
}

const Scheduler::Entry* Scheduler::find(std::uint64_t id) const {
    const std::size_t slot = std::size_t(id & kSlotMask);
    return slot < slots_.size() && slots_[slot].id == id ? &slots_[slot] : nullptr;
}

bool Scheduler::ownerStillValid(const Entry& e) const {
    return !e.ownerLife.expired() && e.owner->activationEpoch_ == e.ownerEpoch;
}

std::uint32_t Scheduler::takeSlot() {
    if (!freeSlots_.empty()) {
        const std::uint32_t slot = freeSlots_.back();
        freeSlots_.pop_back();
        return slot;
    }
    assert(slots_.size() < kSlotMask && "runaway delayed calls: millions are waiting");
    slots_.emplace_back();
    return std::uint32_t(slots_.size() - 1);
}

void Scheduler::release(Entry& e) {
    const auto slot = std::uint32_t(e.id & kSlotMask);
    e = Entry{};
    freeSlots_.push_back(slot);
}

void Scheduler::push(Heap& heap, Key key) {
    heap.push_back(key);
    std::push_heap(heap.begin(), heap.end(), later);
}

Scheduler::Key Scheduler::pop(Heap& heap) {
    std::pop_heap(heap.begin(), heap.end(), later);
    const Key key = heap.back();
    heap.pop_back();
    return key;
}

/// Moves the calls of `heap` that are due at `now` into `batch`, in order. Calls of dropped owners are
/// discarded on the way; calls scheduled in this very frame (possibly due before `now` when scheduled
/// from a fixed step, whose clock lags) go back to wait for the next one.
void Scheduler::collectDue(Heap& heap, double now, std::uint64_t frame, std::vector<Key>& batch) {
    deferred_.clear();
    while (!heap.empty() && now + kDueSlack >= heap.front().due) {
        const Key key = pop(heap);
        Entry* e = find(key.id);
        if (!e) continue; // cancelled
        if (!wantsToRun(*e)) {
            release(*e); // dropped for good
            continue;
        }
        (e->frameScheduled < frame ? batch : deferred_).push_back(key);
    }
    for (const Key& key : deferred_) push(heap, key);
}

void Scheduler::runOne(const Key& key, std::uint64_t frame) {
    Entry* e = find(key.id);
    if (!e) return; // cancelled by an earlier callback of this batch
    // An earlier callback of this batch may have deactivated or destroyed this owner.
    if (!wantsToRun(*e)) {
        release(*e);
        return;
    }
    // The callback leaves its entry while it runs: it may cancel itself, schedule more calls (which
    // may move the slots) or destroy its owner, and must not be destroyed under its own feet.
    std::function<void()> callback = std::move(e->callback);
    e->running = true;
    callback();
    e = find(key.id);
    if (!e) return; // cleared meanwhile
    if (e->running && e->repeat >= 0 && ownerStillValid(*e)) {
        e->running = false;
        e->callback = std::move(callback);
        e->due += std::max(e->repeat, kDueSlack);
        e->frameScheduled = frame;
        push(heapOf(e->realTime), Key{e->due, e->id});
    } else {
        release(*e);
    }
}

/// Discards the calls of dropped owners and the keys of cancelled calls from both heaps. Run when the
/// heaps have doubled since the last sweep, so its cost spreads over the calls scheduled meanwhile.
void Scheduler::sweepDropped() {
    for (Heap* heap : {&scaled_, &realTime_}) {
        std::erase_if(*heap, [&](const Key& key) {
            Entry* e = find(key.id);
            if (!e) return true;
            if (wantsToRun(*e)) return false;
            release(*e);
            return true;
        });
        std::make_heap(heap->begin(), heap->end(), later);
    }
    sweepAbove_ = std::max(kMinSweepKeys, 2 * (scaled_.size() + realTime_.size()));
}

} // namespace engine
