/*
 * Lays out children in a row or a column with one routine, by indexing vectors with a main and a
 * cross axis. A first pass settles each child's size and slot and sums them; a second walks a pen
 * along the main axis and places the children, since alignment needs the total first.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_DEFINE_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup, "HorizontalOrVerticalLayoutGroup") {
    fields.field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

void HorizontalOrVerticalLayoutGroup::arrange(const CanvasRect& rect, const std::vector<RectTransform*>& children) {
    if (children.empty()) return;
    const int m = vertical_ ? 1 : 0; // main axis
    const int c = 1 - m;
    const Vec2 avail = innerSize(rect);
    const bool controlMain = vertical_ ? childControlHeight : childControlWidth;
    const bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    const bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    const bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
    // Offsets run right and down from the top-left corner; alignment fractions likewise.
    const Vec2 align{horizontalFraction(childAlignment), 1.0f - verticalFraction(childAlignment)};
    const Vec2 start{padding.x, padding.z};

    const std::size_t count = children.size();
    // Sizes and slots are indexed by visual position, so both passes must fetch children through
    // this mapping.
    const auto child = [&](std::size_t i) -> RectTransform& {
        return *children[reverseArrangement ? count - 1 - i : i];
    };
    const auto n = float(count);
    // Equal share after the gaps: 320 units, spacing 10 and 3 children give (320 - 20) / 3 = 100.
    const float share = (avail[m] - spacing * (n - 1)) / n;
    std::vector<Vec2>& sizes = scratch_.sizes;
    std::vector<float>& slots = scratch_.slots;
    sizes.clear();
    slots.clear();
    float content = spacing * (n - 1);
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 own = ownSize(child(i), rect);
        Vec2 size = own;
        float slot = own[m];
        if (controlMain) {
            size[m] = expandMain ? share : own[m];
            slot = size[m];
        } else if (expandMain) {
            // A child larger than its share keeps its size, so the content can exceed the
            // available space.
            slot = std::max(own[m], share);
        }
        if (controlCross && expandCross) size[c] = avail[c];
        sizes.push_back(size);
        slots.push_back(slot);
        content += slot;
    }
    // Leftover may be negative: with 60 units too many, centred content starts 30 before the
    // padding edge and overflows both ends equally.
    float pen = start[m] + (avail[m] - content) * align[m];
    for (std::size_t i = 0; i < count; ++i) {
        Vec2 offset;
        // A 40-unit child centred in a 100-unit slot sits 30 in.
        offset[m] = pen + (slots[i] - sizes[i][m]) * align[m];
        offset[c] = start[c] + (avail[c] - sizes[i][c]) * align[c];
        placeChild(child(i), offset, sizes[i]);
        pen += slots[i] + spacing;
    }
}

} // namespace engine::ui
