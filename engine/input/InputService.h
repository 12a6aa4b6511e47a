#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/input/PanRecognizer.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/PointerHandler.h"
#include "engine/input/SyntheticPointer.h"

namespace engine {

/// Pointer input of one world (a world service; see installInput). The platform (or a test, or a
/// bot through `synthetic()`) pushes raw events at any time; once a frame, in the world's input
/// phase, they are dispatched in the order they came.
///
/// One finger drives everything: the first pointer pressed while none is down is the active one;
/// other pointers are ignored until it is released or cancelled. Each press of the active pointer
/// is offered to the pointer handlers in the order they were added (the UI); the first that takes
/// it gets the whole gesture; otherwise the gesture goes to every live PanRecognizer. Consecutive
/// moves of the active pointer queued in one frame are merged into one (the last position), so a
/// pan reports at most one Executing per frame for them.
class InputService {
public:
    InputService();
    ~InputService();
    InputService(const InputService&) = delete;
    InputService& operator=(const InputService&) = delete;

    /// Queues one event; it is dispatched in the next input phase (this frame's if that has not run).
    void push(const PointerEvent& event);
    /// Dispatches everything queued; run by the input system once a frame.
    void dispatch();
    std::size_t queuedCount() const { return queue_.size(); }

    /// `handler` stays registered until removed; remove it before it dies. A gesture it owns at
    /// removal is dropped (its remaining events are ignored).
    void addPointerHandler(PointerHandler& handler);
    void removePointerHandler(PointerHandler& handler);

    /// Called by PanRecognizer as it becomes live or stops being live.
    void addPanRecognizer(PanRecognizer& pan);
    void removePanRecognizer(PanRecognizer& pan);

    /// The active pointer is down (whoever owns its gesture).
    bool isPointerDown() const { return active_.has_value(); }
    /// Last known position of the active pointer (or of the last one), screen pixels.
    Vec2 pointerPosition() const { return lastPosition_; }

    /// Whether a touch display (finger markers) should be drawn. The desktop draws none, but the
    /// flag is kept so the game can switch such a display off where one exists.
    bool touchDisplayVisible() const { return touchDisplayVisible_; }
    void setTouchDisplayVisible(bool visible) { touchDisplayVisible_ = visible; }

    SyntheticPointer& synthetic() { return synthetic_; }

private:
    enum class Owner { None, Handler, Pan };
    void handle(const PointerEvent& event);
    void begin(const PointerEvent& event);
    void end(const PointerEvent& event, bool cancelled);
    std::vector<PanRecognizer*> livePans();

    std::vector<PointerEvent> queue_;
    std::vector<PointerHandler*> handlers_;
    std::vector<Handle<PanRecognizer>> pans_;
    std::optional<std::int64_t> active_;
    Owner owner_ = Owner::None;
    PointerHandler* ownerHandler_ = nullptr;
    Vec2 lastPosition_{0, 0};
    bool touchDisplayVisible_ = true;
    bool dispatching_ = false;
    SyntheticPointer synthetic_;
};

} // namespace engine
