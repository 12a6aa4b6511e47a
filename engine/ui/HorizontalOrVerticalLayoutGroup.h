#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

/// Children in one row (horizontal) or one column (vertical, top to bottom), `spacing` apart.
///
/// Along the row: with childControl the group sets the size, as an equal share of the space with
/// childForceExpand, else the child's own size; without childControl the child keeps its own size,
/// and childForceExpand only spreads the slots out. Across: with childControl and childForceExpand
/// children fill the height (width), else they keep theirs. Leftover space is placed by
/// childAlignment.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(HorizontalOrVerticalLayoutGroup)
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    /// Last child first.
    bool reverseArrangement = false;

    void arrange(const CanvasRect& rect, const std::vector<RectTransform*>& children) override;

protected:
    bool vertical_ = false;

private:
    /// Each child's size and slot along the main axis, kept between passes so a layout allocates
    /// nothing; a copy of the group starts empty.
    struct Scratch {
        Scratch() = default;
        Scratch(const Scratch&) {}
        Scratch& operator=(const Scratch&) { return *this; }
        std::vector<Vec2> sizes;
        std::vector<float> slots;
    } scratch_;
};

} // namespace engine::ui
