/*
 * Plays nested tweens, intervals and callbacks on one timeline. Items are collected in the order
 * they are added; begin() then has layout() give them start times and lengths and sort their
 * indices into order_. From there show() moves the playhead forwards or backwards over order_,
 * seeking the nested tweens and firing the callbacks it passes, while the two jump methods put the
 * nested tweens at either end without firing anything.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Log.h"

namespace engine::detail {

bool SequenceCore::open(const char* what) const {
    if (!started() && !finished()) return true;
    log().warning(std::string("Sequence: ") + what + " after the sequence started or ended; ignored");
    return false;
}

bool SequenceCore::add(const std::shared_ptr<TweenCore>& child, Placement placement, float at) {
    if (!open("adding a tween")) return false;
    if (!child || child->finished()) {
        log().warning("Sequence: cannot add a tween that is gone");
        return false;
    }
    if (!child->isTopLevel() || child->started()) {
        log().warning("Sequence: a tween can join one sequence, before it starts; not added");
        return false;
    }
    // Walks up through the enclosing sequences, since adding one of them here would close a loop
    // of parents and make recursive calls such as involves() endless.
    for (const TweenCore* c = this; c; c = c->parent)
        if (c == child.get()) {
            log().warning("Sequence: a sequence cannot contain itself; not added");
            return false;
        }
    // From here on the child is no longer top-level, so a second sequence refuses it. A pause set
    // earlier is lifted, as the sequence drives it now.
    child->parent = this;
    child->paused = false;
    items_.push_back({Kind::Tween, placement, at, child, {}});
    return true;
}

void SequenceCore::addInterval(float seconds) {
    if (!open("adding an interval")) return;
    items_.push_back({Kind::Interval, Placement::Append, std::max(0.0f, seconds), nullptr, {}});
}

void SequenceCore::addCallback(std::function<void()> callback, float at) {
    if (!open("adding a callback")) return;
    items_.push_back(
        {Kind::Callback, at < 0.0f ? Placement::Append : Placement::Insert, std::max(0.0f, at), nullptr, std::move(callback)});
}

bool SequenceCore::involves(const TweenTarget& t) const {
    if (TweenCore::involves(t)) return true;
    for (const auto& item : items_)
        if (item.tween && item.tween->involves(t)) return true;
    return false;
}

// Adjusts the child's settings as well as measuring it. A delay of 0.5, a duration of 1 and 3
// loops give 3.5 seconds; a loop count below 1 counts as 1.
double SequenceCore::nestedLength(TweenCore& tween) {
    if (tween.infinite()) {
        log().warning("Sequence: a nested tween cannot loop for ever; it plays one loop");
        tween.loops = 1;
    }
    if (tween.speedBased) {
        log().warning("Sequence: a nested tween cannot be speed-based; its speed is used as seconds");
        tween.speedBased = false;
    }
    if (tween.realTime) tween.realTime = false; // the sequence's clock decides
    return double(tween.delay) + tween.plannedDuration() * double(std::max(tween.loops, 1));
}

// Appending A (1 s), joining B (2 s) and appending C (1 s) starts A and B at 0 and C at 2, for a
// total of 3. Intervals and inserted items leave lastStart alone, so a join after an interval
// still lines up with the item before it.
double SequenceCore::layout() {
    double end = 0.0;
    double lastStart = 0.0; // start of the last appended item: where joins go
    for (auto& item : items_) {
        switch (item.kind) {
        case Kind::Tween:
            item.length = nestedLength(*item.tween);
            if (item.placement == Placement::Append)
                item.start = lastStart = end;
            else if (item.placement == Placement::Join)
                item.start = lastStart;
            else
                item.start = double(item.at);
            break;
        case Kind::Interval:
            item.start = end;
            item.length = double(item.at);
            break;
        case Kind::Callback:
            item.length = 0.0;
            if (item.placement == Placement::Append)
                item.start = lastStart = end;
            else
                item.start = double(item.at);
            break;
        }
        // A maximum, because a joined or inserted item may end before the current end or reach
        // beyond it.
        end = std::max(end, item.start + item.length);
    }
    order_.resize(items_.size());
    std::iota(order_.begin(), order_.end(), std::size_t(0));
    // Stable, so items with equal starts keep the order they were added in. Sorting indices leaves
    // items_ itself in that order.
    std::stable_sort(order_.begin(), order_.end(),
                     [&](std::size_t a, std::size_t b) { return items_[a].start < items_[b].start; });
    return end;
}

bool SequenceCore::begin() {
    if (relative || speedBased) {
        log().warning("Sequence: relative and speed-based settings do not apply to sequences; ignored");
        relative = speedBased = false;
    }
    // Measured here and not in add(), so delays and loops changed on a child after it was added
    // still count.
    duration = float(layout());
    return true;
}

void SequenceCore::show(double from, double to, bool passStart, bool fire) {
    auto callAt = [&](const Item& item) {
        if (!fire || !item.callback) return;
        // Running a copy keeps the function alive for the whole call, whatever the callback does
        // to the sequence's items.
        auto copy = item.callback;
        copy();
    };
    // A step of no length counts as forward, so a callback at 0 can fire when the pass starts
    // there.
    if (to >= from) {
        // Forward: items in time order, so a tween starting after another reads the value the earlier
        // one left. A callback fires when the playhead passes its time (its time included when the
        // pass starts there).
        for (std::size_t index : order_) {
            Item& item = items_[index];
            if (item.kind == Kind::Callback) {
                // The start of a step is excluded and its end included, so neighbouring steps do
                // not fire twice: a callback at 1.0 fires on 0.8 to 1.0, not on 1.0 to 1.2.
                const bool crossed = (item.start > from || (passStart && item.start >= from)) && item.start <= to;
                if (crossed) callAt(item);
            } else if (item.tween && to >= item.start) {
                // The cap brings a tween to its exact end even when one long step jumps over it.
                item.tween->seekTo(std::min(to - item.start, item.length), fire);
            }
            if (state() != State::Playing) return; // a callback ended the sequence
        }
    } else {
        // Backward (yoyo): reverse time order; nested tweens rewind silently, callbacks fire as passed.
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
            Item& item = items_[*it];
            if (item.kind == Kind::Callback) {
                // The mirror of the forward test: a callback at 1.0 fires on 1.2 to 1.0, not on
                // 1.0 to 0.8.
                if (item.start < from && item.start >= to) callAt(item);
            } else if (item.tween && item.tween->started() && item.tween->position() >= 0.0) {
                // Not clamped at 0: once the playhead is before the item's start, the tween is
                // sent to a negative position.
                item.tween->seekTo(std::min(to - item.start, item.length), false);
            }
            if (state() != State::Playing) return;
        }
    }
}

void SequenceCore::jumpToPassStart() {
    // Latest first, so where two tweens share a target the earliest one's start value wins.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        Item& item = items_[*it];
        // Tweens the playhead has not reached are skipped; the others go to a position before
        // their start.
        if (item.tween && item.tween->started()) item.tween->seekTo(-1.0, false);
    }
}

// Time order lets the latest tween on a shared target have the last word. Tweens that have not
// started are included, so a jump over them still leaves their end values.
void SequenceCore::jumpToPassEnd() {
    for (std::size_t index : order_) {
        Item& item = items_[index];
        if (item.tween) item.tween->seekTo(item.length, false);
    }
}

} // namespace engine::detail
