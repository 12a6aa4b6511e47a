#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasRect.h"

namespace engine::ui {

/// Position and size of a UI element relative to its parent's rectangle, in canvas units (y up).
///
/// The usual anchor rules: the anchors are fractions of the parent rectangle (0,0 lower-left,
/// 1,1 upper-right); the element's size is the anchors' span plus `sizeDelta`; its pivot (a fraction
/// of its own rectangle) sits at `anchoredPosition` from the point between the anchors chosen by
/// the pivot. Scale and rotation come from the object's Transform (localScale x/y, local rotation
/// about Z, counter-clockwise on screen), applied about the pivot, so transform tweens animate UI;
/// the Transform's position is not used.
///
/// The computed rectangle and matrices are written by the UI layout pass (every frame in
/// FramePhase::PreRender, or `UiService::updateLayout()`); before the first pass they are empty.
class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    /// Where a rectangle lands inside its parent's rectangle.
    struct Placement {
        CanvasRect rect;    ///< own rectangle, relative to its pivot (so its origin is the pivot)
        Vec2 pivotPosition; ///< pivot in the parent's local space
    };
    /// The anchor maths on its own: `parentRect` is the parent's rectangle in its local space.
    static Placement place(const CanvasRect& parentRect, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                           Vec2 anchoredPosition, Vec2 sizeDelta);

    /// Anchors at the parent's corners, no offset: fills the parent.
    void stretchToParent();
    void setAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }

    // --- results of the latest layout pass ---
    /// Laid out at least once while active.
    bool hasLayout() const { return laidOut_; }
    /// Own rectangle in local space (origin at the pivot), canvas units.
    const CanvasRect& rect() const { return rect_; }
    Vec2 size() const { return rect_.size(); }
    /// Local space to canvas units (y up, origin at the canvas's lower-left corner).
    const Mat3& localToCanvas() const { return toCanvas_; }
    /// Local space to screen pixels (origin top-left, y down).
    const Mat3& localToScreen() const { return toScreen_; }
    /// Corners in screen pixels: top-left, top-right, bottom-right, bottom-left (as drawn).
    std::array<Vec2, 4> screenCorners() const;
    /// Axis-aligned bounds of the corners, screen pixels.
    PixelRect screenBounds() const;
    /// Centre of the rectangle in screen pixels (where a bot taps a button).
    Vec2 screenCenter() const;
    /// Whether the screen point falls inside the (possibly rotated) rectangle. False while the
    /// element is scaled to nothing.
    bool containsScreenPoint(Vec2 screenPixel) const;
    /// Screen pixel to local space; false when the element is scaled to nothing.
    bool screenToLocal(Vec2 screenPixel, Vec2& local) const;

    /// Extra scale about the pivot for press feedback, on top of the Transform's scale.
    float interactionScale() const { return interactionScale_; }
    void setInteractionScale(float s) { interactionScale_ = s; }

    // --- driven by the layout pass ---
    /// Stores the pass's results; `toScreen` is the canvas-to-screen matrix times `toCanvas`.
    void applyLayout(const CanvasRect& rect, const Mat3& toCanvas, const Mat3& toScreen);
    /// Places the element inside its parent's rectangle (`parentRect`, in the parent's local space,
    /// which `parentToCanvas` maps to the canvas) with its anchors, its Transform's rotation and
    /// scale and the interaction scale, and stores the results as applyLayout does. When every input
    /// is bit for bit what the previous call saw, the stored results are already what the maths
    /// would give, so it is skipped (most widgets stand still between two layouts).
    void layOut(const CanvasRect& parentRect, const Mat3& parentToCanvas, const Mat3& canvasToScreen);

protected:
    void onDisable() override { interactionScale_ = 1.0f; }

private:
    /// Everything layOut reads.
    struct PlacementInputs {
        CanvasRect parentRect;
        Mat3 parentToCanvas{1.0f};
        Mat3 canvasToScreen{1.0f};
        Vec2 anchorMin{0, 0}, anchorMax{0, 0}, pivot{0, 0}, anchoredPosition{0, 0}, sizeDelta{0, 0};
        Quat rotation{1, 0, 0, 0};
        Vec2 scale{0, 0};
        float interactionScale = 0;
    };

    PlacementInputs lastInputs_;
    bool lastInputsValid_ = false; // set by layOut, cleared by any other way of storing results
    CanvasRect rect_;
    Mat3 toCanvas_{1.0f};
    Mat3 toScreen_{1.0f};
    float interactionScale_ = 1.0f;
    bool laidOut_ = false;
};

} // namespace engine::ui
