#include "game/screens/MenuWin.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/Button.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(MenuWin, ResultScreen, "MenuWin") { fields.field("bNext", &MenuWin::bNext); }

void MenuWin::onStart() { WireHomeButton(bNext.get()); }

} // namespace Kelvora
