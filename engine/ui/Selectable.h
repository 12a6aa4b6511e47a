#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine::ui {

class Graphic;

/// Base of the widgets that take presses (Button, Slider): the interactable flag and the look of
/// their states. The UI hands a press to the nearest Selectable on or above the topmost graphic
/// under the finger, and only if it is interactable (its own flag and every CanvasGroup above it);
/// otherwise the press goes to the pan recogniser.
///
/// Look: the target graphic is tinted `normalColor`, `pressedColor` while pressed with the finger
/// over it, `disabledColor` while not interactable; pressed, the element also scales to
/// `pressedScale` about its pivot (on top of its Transform's scale). Changes ease over
/// `transitionDuration` seconds of real time, so they work while the game is paused.
class Selectable : public Component {
    ENGINE_COMPONENT(Selectable)
public:
    bool interactable = true;
    /// Null: the Graphic on the same object.
    Handle<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// 1: no scale feedback.
    float pressedScale = 0.94f;
    float transitionDuration = 0.08f;

    /// Own flag and every CanvasGroup above (up to the canvas) allow interaction.
    bool isInteractable() const { return interactable && isActiveAndEnabled() && groupsAllowInteraction(); }
    /// Every CanvasGroup on this object and above it, up to the nearest object with a Canvas, allows
    /// interaction.
    bool groupsAllowInteraction() const;
    /// Held down with the finger over it.
    bool isPressed() const { return held_ && over_; }
    Graphic* resolvedTarget() const;

    // --- driven by the UI's pointer routing (screen pixels; `over`: the finger is on it) ---
    virtual void pointerDown(Vec2 position);
    virtual void pointerDrag(Vec2 position, bool over);
    virtual void pointerUp(Vec2 position, bool over, bool cancelled);
    /// Eases the look toward the current state; run by the layout pass each frame.
    void updateVisuals(float realDelta) { updateVisuals(realDelta, isInteractable()); }
    /// The same, for a caller that already knows whether the CanvasGroups from this object up to
    /// its canvas allow interaction (the layout walk passes them on as it goes down).
    void updateVisuals(float realDelta, bool groupsAllowInteraction);

protected:
    void onDisable() override;

private:
    bool held_ = false;
    bool over_ = false;
    bool lookStarted_ = false;
    Color tint_ = Color::white();
    float scale_ = 1.0f;
};

} // namespace engine::ui
