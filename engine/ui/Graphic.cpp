/*
 * Registers Graphic as a component with its colour and raycast flag as fields.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/FieldCodec.h"

namespace engine::ui {

ENGINE_DEFINE_COMPONENT(Graphic, Component, "Graphic") {
    fields.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

} // namespace engine::ui
