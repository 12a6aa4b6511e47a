/*
 * Turns queued raw pointer events into gestures that have one kind of owner each. push only
 * stores; dispatch drains the queue and passes what remains after merging moves to handle, which
 * routes by active_ and owner_. begin sets both on a press, later moves go to that owner, and end
 * clears them before the last notice goes out. While active_ is empty no gesture runs and owner_
 * is None.
 */
#include "engine/input/InputService.h"

#include <algorithm>
#include <string>

namespace engine {

InputService::InputService() : synthetic_(*this) {}

InputService::~InputService() = default;

void InputService::push(const PointerEvent& event) { queue_.push_back(event); }

void InputService::dispatch() {
    if (dispatching_) return; // a listener stepping the world from inside a report: not supported
    dispatching_ = true;
    // Runs before the swap, so this frame's scripted events join the batch dispatched now, behind
    // events that were already queued.
    synthetic_.feed();
    std::vector<PointerEvent> batch;
    batch.swap(queue_); // events pushed by listeners wait for the next frame
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const PointerEvent& e = batch[i];
        // Looks only at the next entry, so an event of another pointer in between keeps two moves
        // apart. Moves of pointers 1, 1, 2, 1 lose just the first; the other three reach handle.
        const bool nextIsMoveOfSamePointer = i + 1 < batch.size() && batch[i + 1].type == PointerEvent::Type::Move &&
                                             batch[i + 1].pointerId == e.pointerId;
        if (e.type == PointerEvent::Type::Move && nextIsMoveOfSamePointer) continue;
        handle(e);
    }
    dispatching_ = false;
}

void InputService::handle(const PointerEvent& event) {
    using Type = PointerEvent::Type;
    if (event.type == Type::Down) {
        if (active_ && *active_ != event.pointerId) return; // a second finger: ignored
        // A second press of the active pointer means its release was lost: close that gesture first.
        if (active_) end({Type::Cancel, event.pointerId, lastPosition_}, true);
        begin(event);
        return;
    }
    // Drops what ignored fingers send, and moves or releases that arrive while no press is
    // running.
    if (!active_ || *active_ != event.pointerId) return;
    if (event.type == Type::Cancel) {
        // Platforms cancel with no meaningful position: the gesture ends where it last was.
        end({Type::Cancel, event.pointerId, lastPosition_}, true);
        return;
    }
    // Stored before routing, so pointerPosition gives the new place while listeners run, and a
    // later Cancel can end the gesture there.
    lastPosition_ = event.position;
    if (event.type == Type::Move) {
        if (owner_ == Owner::Handler) {
            if (ownerHandler_) ownerHandler_->pointerMove(event.position);
        } else {
            for (PanRecognizer* pan : livePans()) pan->gestureMove(event.position);
        }
        return;
    }
    end(event, false);
}

void InputService::begin(const PointerEvent& event) {
    active_ = event.pointerId;
    lastPosition_ = event.position;
    owner_ = Owner::Pan;
    ownerHandler_ = nullptr;
    const std::vector<PointerHandler*> handlers = handlers_; // a handler may unregister while asked
    for (PointerHandler* h : handlers) {
        // The copy may still hold a handler that an earlier pointerDown removed and that may no
        // longer exist, so the pointer is looked up in the current list before it is used.
        if (std::find(handlers_.begin(), handlers_.end(), h) == handlers_.end()) continue;
        if (h->pointerDown(event.position)) {
            owner_ = Owner::Handler;
            ownerHandler_ = h;
            return;
        }
    }
    for (PanRecognizer* pan : livePans()) pan->gestureDown(event.position);
}

void InputService::end(const PointerEvent& event, bool cancelled) {
    // Ownership is copied out and cleared first, so code run by the final notice finds
    // isPointerDown false.
    const Owner owner = owner_;
    PointerHandler* handler = ownerHandler_;
    active_.reset();
    owner_ = Owner::None;
    ownerHandler_ = nullptr;
    if (owner == Owner::Handler) {
        if (handler) handler->pointerUp(event.position, cancelled);
    } else if (owner == Owner::Pan) {
        for (PanRecognizer* pan : livePans()) pan->gestureUp(event.position);
    }
}

// Drops dead handles, then returns a separate list, so a listener that adds or removes recognisers
// does not disturb the caller's loop over it.
std::vector<PanRecognizer*> InputService::livePans() {
    std::erase_if(pans_, [](const Handle<PanRecognizer>& h) { return !h.alive(); });
    std::vector<PanRecognizer*> out;
    out.reserve(pans_.size());
    for (const auto& h : pans_) out.push_back(h.get());
    return out;
}

void InputService::addPointerHandler(PointerHandler& handler) {
    if (std::find(handlers_.begin(), handlers_.end(), &handler) == handlers_.end()) handlers_.push_back(&handler);
}

void InputService::removePointerHandler(PointerHandler& handler) {
    std::erase(handlers_, &handler);
    if (ownerHandler_ == &handler) ownerHandler_ = nullptr; // its gesture runs on, unheard
}

void InputService::addPanRecognizer(PanRecognizer& pan) {
    for (const auto& h : pans_)
        if (h.get() == &pan) return;
    pans_.emplace_back(pan);
}

void InputService::removePanRecognizer(PanRecognizer& pan) {
    std::erase_if(pans_, [&](const Handle<PanRecognizer>& h) { return !h.alive() || h.get() == &pan; });
}

} // namespace engine
