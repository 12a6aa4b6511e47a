#pragma once
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

/// A value between `minValue` and `maxValue`, shown by a fill rectangle and/or a handle and set by
/// pressing and dragging along it (while interactable). Each layout pass rewrites the anchors of the
/// fill (from the start to the value along `direction`) and of the handle (at the value). Dragging
/// follows the handle's parent rectangle (else the fill's parent, else the slider's own).
///
/// Write `value` through setValue to get onValueChanged; the drawn value is always clamped (and
/// rounded with wholeNumbers).
class Slider : public Selectable {
    ENGINE_COMPONENT(Slider)
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Slider() { pressedScale = 1.0f; }

    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;

    /// Raised with the new value whenever setValue (or a drag) changes it.
    Event<float> onValueChanged;

    void setValue(float v);
    void setValueWithoutNotify(float v) { value = clampValue(v); }
    /// 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void setNormalizedValue(float n);
    /// `v` inside the range (and rounded with wholeNumbers).
    float clampValue(float v) const;

    void pointerDown(Vec2 position) override;
    void pointerDrag(Vec2 position, bool over) override;
    /// Places fill and handle for the current value; run by the layout pass.
    void applyVisuals();

private:
    void setFromPointer(Vec2 position);
    RectTransform* slideArea() const;
    bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    int axis() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom ? 1 : 0; }
};

} // namespace engine::ui
