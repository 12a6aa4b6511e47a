/*
 * Registers the mask component, which has no fields to describe.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/FieldCodec.h"

namespace engine::ui {

ENGINE_DEFINE_COMPONENT(RectMask, Component, "RectMask") {}

} // namespace engine::ui
