#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/PointerEvent.h"

namespace engine {

class InputService;

/// Scripted pointer input for tests and bots. Gestures are queued one after the other; each frame's
/// events go through InputService::push at the start of that frame's input phase, so they travel the
/// same path as real input and are dispatched in that same frame. Owned by the InputService
/// (`input.synthetic()`).
class SyntheticPointer {
public:
    explicit SyntheticPointer(InputService& input) : input_(input) {}

    /// Press at `at`, release there `holdFrames` frames later (0: press and release in one frame).
    void tap(Vec2 at, int holdFrames = 1);
    /// Press at `from`, then move in `frames` equal steps (one a frame) to `to`, release at `to` in
    /// the frame after the last move. `frames` below 1 counts as 1.
    void drag(Vec2 from, Vec2 to, int frames);
    /// Nothing for `frames` frames (spacing between gestures).
    void wait(int frames);

    /// Every scripted event has been pushed.
    bool idle() const { return frames_.empty(); }
    /// Drops what has not been pushed yet (a pressed pointer stays pressed: push a Cancel if needed).
    void clear() { frames_.clear(); }

    /// Pointer id the scripted events carry (the mouse is 0; pick another to stay apart from it).
    std::int64_t pointerId = 0;

    /// Pushes this frame's events; called by the InputService.
    void feed();

private:
    std::vector<PointerEvent>& frameAt(std::size_t index);
    PointerEvent event(PointerEvent::Type type, Vec2 at) const { return {type, pointerId, at}; }

    InputService& input_;
    std::deque<std::vector<PointerEvent>> frames_; // front = this frame
};

} // namespace engine
