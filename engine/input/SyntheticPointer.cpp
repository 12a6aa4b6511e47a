/*
 * Lays scripted gestures out as a queue of frames, each a list of events, and feed hands the front
 * one to InputService::push. tap, drag and wait append at the back, so gestures play in the order
 * of the calls.
 */
#include "engine/input/SyntheticPointer.h"

#include <algorithm>

#include "engine/input/InputService.h"

namespace engine {

std::vector<PointerEvent>& SyntheticPointer::frameAt(std::size_t index) {
    while (frames_.size() <= index) frames_.emplace_back();
    return frames_[index];
}

void SyntheticPointer::tap(Vec2 at, int holdFrames) {
    const std::size_t start = frames_.size();
    frameAt(start).push_back(event(PointerEvent::Type::Down, at));
    // With holdFrames 2 the release lands two frames after the press, and frameAt fills the gap
    // with an empty frame.
    frameAt(start + std::size_t(std::max(0, holdFrames))).push_back(event(PointerEvent::Type::Up, at));
}

void SyntheticPointer::drag(Vec2 from, Vec2 to, int frames) {
    const int steps = std::max(1, frames);
    const std::size_t start = frames_.size();
    frameAt(start).push_back(event(PointerEvent::Type::Down, from));
    for (int i = 1; i <= steps; ++i) {
        // Four steps from x 0 to 100 move to 25, 50, 75 and 100; with press and release that takes
        // six frames.
        const float t = float(i) / float(steps);
        frameAt(start + std::size_t(i)).push_back(event(PointerEvent::Type::Move, from + (to - from) * t));
    }
    frameAt(start + std::size_t(steps) + 1).push_back(event(PointerEvent::Type::Up, to));
}

void SyntheticPointer::wait(int frames) {
    for (int i = 0; i < frames; ++i) frames_.emplace_back();
}

void SyntheticPointer::feed() {
    if (frames_.empty()) return;
    std::vector<PointerEvent> now = std::move(frames_.front());
    frames_.pop_front();
    for (const PointerEvent& e : now) input_.push(e);
}

} // namespace engine
