#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

/// Children in a grid of equal cells (each child is sized to `cellSize`), filled row by row
/// (startAxis Horizontal) or column by column from `startCorner`. The number of columns (or rows)
/// is as many as fit (Flexible) or fixed by `constraintCount`. The block of used cells is placed by
/// childAlignment.
class GridLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(GridLayoutGroup)
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void arrange(const CanvasRect& rect, const std::vector<RectTransform*>& children) override;
    /// Columns and rows of cells used for `count` children inside `rect`.
    void gridSize(const CanvasRect& rect, int count, int& columns, int& rows) const;
};

} // namespace engine::ui
