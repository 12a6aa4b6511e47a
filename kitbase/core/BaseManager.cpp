/*
 * Defines the component type that the framework's managers derive from.
 */
#include "kitbase/core/BaseManager.h"

#include "engine/core/FieldCodec.h"

namespace Kelvora::Kitbase {

ENGINE_DEFINE_COMPONENT(BaseManager, engine::Component, "BaseManager") {}

} // namespace Kelvora::Kitbase
