#include "game/screens/MenuLose.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/Button.h"
#include "game/core/DataManager.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(MenuLose, ResultScreen, "MenuLose") { fields.field("bRetry", &MenuLose::bRetry); }

void MenuLose::onStart() { WireHomeButton(bRetry.get()); }

void MenuLose::Display() {
    KVBehaviour::Display();
    if (DataManager* d = dataManager()) d->AddLose();
}

} // namespace Kelvora
