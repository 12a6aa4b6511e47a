/*
 * Registers CanvasGroup as a component and lists its three settings as named fields.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/FieldCodec.h"

namespace engine::ui {

ENGINE_DEFINE_COMPONENT(CanvasGroup, Component, "CanvasGroup") {
    fields.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

} // namespace engine::ui
