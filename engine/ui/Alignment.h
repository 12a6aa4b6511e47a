#pragma once

namespace engine::ui {

/// Nine anchor points of a rectangle (content writes the integers).
enum class Alignment {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

/// 0 left, 0.5 centre, 1 right.
inline float horizontalFraction(Alignment a) { return float(int(a) % 3) * 0.5f; }
/// 0 bottom, 0.5 middle, 1 top (canvas units are y up).
inline float verticalFraction(Alignment a) { return 1.0f - float(int(a) / 3) * 0.5f; }

} // namespace engine::ui
