#pragma once
#include "engine/core/Component.h"

namespace engine::ui {

/// Settings for a whole subtree: `alpha` multiplies the opacity of everything below (nested groups
/// multiply; a subtree at alpha 0 is not drawn but still catches presses unless `blocksRaycasts` is
/// off); `interactable` off makes every Button and Slider below non-interactable; `blocksRaycasts`
/// off lets presses pass through the subtree's graphics to whatever lies below.
class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

} // namespace engine::ui
