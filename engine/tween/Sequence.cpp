/*
 * Passes the building calls of a sequence handle on to its SequenceCore, which checks and stores
 * the items. A handle whose core is gone ignores the call without a warning, and the calls return
 * the handle either way so chains keep working.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"
#include "engine/tween/SequenceCore.h"

namespace engine {
namespace {
detail::SequenceCore* asSequence(const std::shared_ptr<detail::TweenCore>& core) {
    return static_cast<detail::SequenceCore*>(core.get()); // only TweenManager::sequence makes these handles
}
} // namespace

Sequence& Sequence::append(const Tween& tween) {
    // The tween's own lock() may come back null; add() then warns and refuses it.
    if (auto core = lock()) asSequence(core)->add(tween.lock(), detail::SequenceCore::Placement::Append, 0.0f);
    return *this;
}

Sequence& Sequence::join(const Tween& tween) {
    if (auto core = lock()) asSequence(core)->add(tween.lock(), detail::SequenceCore::Placement::Join, 0.0f);
    return *this;
}

Sequence& Sequence::insert(float atTime, const Tween& tween) {
    if (auto core = lock()) {
        if (atTime < 0.0f) {
            core->log().warning("Sequence: insert at a negative time; inserted at 0");
            atTime = 0.0f;
        }
        asSequence(core)->add(tween.lock(), detail::SequenceCore::Placement::Insert, atTime);
    }
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    if (auto core = lock()) asSequence(core)->addInterval(seconds);
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> callback) {
    // A negative time tells addCallback to append.
    if (auto core = lock()) asSequence(core)->addCallback(std::move(callback), -1.0f);
    return *this;
}

Sequence& Sequence::insertCallback(float atTime, std::function<void()> callback) {
    // Clamped, because a negative time would be taken as an append.
    if (auto core = lock()) asSequence(core)->addCallback(std::move(callback), std::max(0.0f, atTime));
    return *this;
}

} // namespace engine
