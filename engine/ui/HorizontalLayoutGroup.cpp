/*
 * Registers a row layout that adds no fields to its base.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/FieldCodec.h"

namespace engine::ui {

ENGINE_DEFINE_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup, "HorizontalLayoutGroup") {}

} // namespace engine::ui
