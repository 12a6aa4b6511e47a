#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"

namespace engine {

ScheduledCall Scheduler::schedule(Component& owner, double delay, double repeatRate, bool realTime,
                                  std::function<void()> callback, const Clock& clock) {
    const double now = realTime ? clock.unscaledTimePrecise() : clock.timePrecise();
    Entry e{nextId_++,
            &owner,
            owner.lifeToken(),
            owner.activationEpoch_,
            now + std::max(0.0, delay),
            repeatRate,
            realTime,
            clock.frameCount(),
            std::move(callback)};
    entries_.push_back(std::move(e));
    return {entries_.back().id};
}

bool Scheduler::cancel(ScheduledCall call) {
    auto cancelIn = [&](std::vector<Entry>& list) {
        for (auto& e : list)
            if (e.id == call.id && e.callback) {
                e.callback = nullptr;
                return true;
            }
        return false;
    };
    return cancelIn(entries_) || (running_ && cancelIn(*running_));
}

bool Scheduler::ownerStillValid(const Entry& e) const {
    return e.callback && !e.ownerLife.expired() && e.owner->activationEpoch_ == e.ownerEpoch;
}

std::size_t Scheduler::pendingCount() const {
    return std::size_t(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return ownerStillValid(e); }));
}

void Scheduler::runDue(const Clock& clock) {
    const std::uint64_t frame = clock.frameCount();
    std::vector<Entry> due;
    std::vector<Entry> waiting;
    waiting.reserve(entries_.size());
    for (auto& e : entries_) {
        if (!ownerStillValid(e)) continue; // dropped for good
        const double now = e.realTime ? clock.unscaledTimePrecise() : clock.timePrecise();
        // Delays arrive as floats: a microsecond of slack keeps 0.1f from slipping a frame past 0.1 s.
        if (e.frameScheduled < frame && now + 1e-6 >= e.due)
            due.push_back(std::move(e));
        else
            waiting.push_back(std::move(e));
    }
    entries_ = std::move(waiting);
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.id < b.id;
    });
    running_ = &due;
    for (auto& e : due) {
        // An earlier callback of this batch may have deactivated or destroyed this owner.
        if (!ownerStillValid(e)) continue;
        // Repeating calls keep their callback in the entry, so a cancel from inside it is seen.
        std::function<void()> callback = e.callback;
        callback();
        if (e.repeat >= 0 && ownerStillValid(e)) {
            e.due += std::max(e.repeat, 1e-6);
            e.frameScheduled = frame;
            entries_.push_back(std::move(e));
        }
    }
    running_ = nullptr;
}

} // namespace engine
