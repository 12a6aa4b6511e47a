#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

/// One pointer report from the platform (a finger of a touch screen, or the mouse as finger 0).
/// Positions are in screen pixels, origin top-left, y down.
struct PointerEvent {
    enum class Type { Down, Move, Up, Cancel };
    Type type = Type::Down;
    std::int64_t pointerId = 0;
    Vec2 position{0, 0};
};

} // namespace engine
