/*
 * Places children in equal cells by first working out the grid's dimensions and then turning each
 * child's index into a column and a row. gridSize makes the first step from the constraint, the
 * start axis and the space inside the padding; arrange aligns the block of used cells and hands
 * each cell to placeChild. Offsets are measured right and down from the group's top-left corner.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_DEFINE_COMPONENT(GridLayoutGroup, LayoutGroup, "GridLayoutGroup") {
    fields.field("cellSize", &GridLayoutGroup::cellSize)
        .field("spacing", &GridLayoutGroup::spacing)
        .field("startCorner", &GridLayoutGroup::startCorner)
        .field("startAxis", &GridLayoutGroup::startAxis)
        .field("constraint", &GridLayoutGroup::constraint)
        .field("constraintCount", &GridLayoutGroup::constraintCount);
}

namespace {
// Rounds up for positive values: 7 over 3 is (7 + 2) / 3 = 3.
int ceilDiv(int a, int b) { return (a + b - 1) / b; }
/// Cells of `cell` size with `gap` between them that fit in `length` (at least 1).
int fitting(float length, float cell, float gap) {
    if (cell + gap <= 0) return 1;
    // N cells have only N - 1 gaps, so one extra gap on the length makes the division come out
    // whole: 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small addend keeps
    // float rounding from losing a cell that fits exactly.
    return std::max(1, int(std::floor((length + gap + 1e-3f) / (cell + gap))));
}
} // namespace

void GridLayoutGroup::gridSize(const CanvasRect& rect, int count, int& columns, int& rows) const {
    columns = rows = 0;
    if (count <= 0) return;
    const Vec2 avail = innerSize(rect);
    const int fixed = std::max(1, constraintCount);
    int perLine; // cells along the start axis before wrapping to the next line
    if (constraint == Constraint::FixedColumnCount)
        perLine = startAxis == Axis::Horizontal ? fixed : ceilDiv(count, fixed);
    else if (constraint == Constraint::FixedRowCount)
        perLine = startAxis == Axis::Vertical ? fixed : ceilDiv(count, fixed);
    else
        perLine = startAxis == Axis::Horizontal ? fitting(avail.x, cellSize.x, spacing.x)
                                                : fitting(avail.y, cellSize.y, spacing.y);
    // With fewer children than fit on a line, the block shrinks to the cells used, so alignment
    // moves what is visible.
    const int used = std::min(perLine, count);
    const int lines = ceilDiv(count, perLine);
    columns = startAxis == Axis::Horizontal ? used : lines;
    rows = startAxis == Axis::Horizontal ? lines : used;
}

void GridLayoutGroup::arrange(const CanvasRect& rect, const std::vector<RectTransform*>& children) {
    const int count = int(children.size());
    int columns = 0, rows = 0;
    gridSize(rect, count, columns, rows);
    // Both counts are 0 here, and the loop's divisions and remainders rely on them being at least
    // 1.
    if (count == 0) return;
    const Vec2 avail = innerSize(rect);
    const Vec2 block{float(columns) * cellSize.x + float(columns - 1) * spacing.x,
                     float(rows) * cellSize.y + float(rows - 1) * spacing.y};
    const Vec2 align{horizontalFraction(childAlignment), 1.0f - verticalFraction(childAlignment)};
    // A block larger than the space makes the difference negative, so it overflows on the sides
    // opposite its alignment.
    const Vec2 origin = Vec2(padding.x, padding.z) + (avail - block) * align;
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        int col = startAxis == Axis::Horizontal ? i % columns : i / rows;
        int row = startAxis == Axis::Horizontal ? i / columns : i % rows;
        // Mirroring the index, 0 to 2 in three columns, keeps the fill order while starting at the
        // other side; a part-filled last line then leaves its gap at the far end.
        if (fromRight) col = columns - 1 - col;
        if (fromBottom) row = rows - 1 - row;
        const Vec2 offset = origin + Vec2(float(col) * (cellSize.x + spacing.x), float(row) * (cellSize.y + spacing.y));
        placeChild(*children[std::size_t(i)], offset, cellSize);
    }
}

} // namespace engine::ui
