#include "game/powers/Power.h"

#include "engine/core/FieldCodec.h"
#include "game/units/Hero.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(Power, KVBehaviour, "Power") { fields.field("ID", &Power::ID); }

} // namespace Kelvora
