/*
 * Adds one to the stored losses on each display, then shows the new total and the recap, and wires
 * the retry button to the way home.
 */
#include "game/screens/MenuLose.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/Button.h"
#include "game/core/DataManager.h"
#include "engine/ui/Text.h"
#include "kitbase/localisation/LocalizedText.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(MenuLose, ResultScreen, "MenuLose") {
    fields.field("bRetry", &MenuLose::bRetry).field("tLoseCount", &MenuLose::tLoseCount);
}

void MenuLose::onStart() { WireHomeButton(bRetry.get()); }

void MenuLose::Display() {
    KVBehaviour::Display();
    if (DataManager* d = dataManager()) {
        // Counted before it is read below, so the label includes this loss.
        d->AddLose();
        if (auto* t = tLoseCount.get()) Kitbase::LocalizedText::Show(*t, "LOSE_COUNT_N", {std::to_string(d->GetLose())}, "LOSSES: {0}");
    }
    ShowRecap();
}

} // namespace Kelvora
