/*
 * Defines the column layout component; its field list adds nothing of its own.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/FieldCodec.h"

namespace engine::ui {

ENGINE_DEFINE_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup, "VerticalLayoutGroup") {}

} // namespace engine::ui
