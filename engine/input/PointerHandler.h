#pragma once
#include "engine/core/Math.h"

namespace engine {

/// Something that may take a whole press-move-release gesture before the pan recogniser sees it
/// (the UI, for presses on its interactable widgets). Positions are screen pixels, origin top-left,
/// y down. Registered with InputService::addPointerHandler; the registrant keeps it alive until it
/// removes it.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    /// A gesture starts at `position`. Return true to take it: every later move and the release of
    /// that gesture then come here, and the pan recogniser never hears of it.
    virtual bool pointerDown(Vec2 position) = 0;
    /// The taken gesture moved.
    virtual void pointerMove(Vec2 position) = 0;
    /// The taken gesture ended: released at `position`, or cancelled by the platform (no click then).
    virtual void pointerUp(Vec2 position, bool cancelled) = 0;
};

} // namespace engine
