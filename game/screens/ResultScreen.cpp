/*
 * Gives the result screens one button home and a hero recap that is decided anew at each display
 * and emptied on hide.
 */
#include "game/screens/ResultScreen.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/Button.h"
#include "game/core/Game.h"
#include "game/screens/HeroRecapUI.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(ResultScreen, KVBehaviour, "ResultScreen") { fields.field("heroRecapUI", &ResultScreen::heroRecapUI); }

void ResultScreen::WireHomeButton(engine::ui::Button* button) {
    if (!button) return;
    _wired = button;
    _click = button->onClick.connect([] {
        InterstitialThen([] {
            if (Game* g = game()) g->setState(Game::States::Home);
        });
    });
}

void ResultScreen::Display() {
    KVBehaviour::Display();
    ShowRecap();
}

// MenuLose calls this itself after updating its count, while MenuWin reaches it through Display.
// The recap is hidden explicitly, so one shown for an earlier attempt does not remain when nobody
// levelled.
void ResultScreen::ShowRecap() {
    HeroRecapUI* recap = heroRecapUI.get();
    if (!recap) return;
    if (HeroRecapUI::AnyDeployedHeroLevelledUp())
        recap->Display();
    else
        recap->Hide();
}

void ResultScreen::Hide() {
    KVBehaviour::Hide();
    if (HeroRecapUI* recap = heroRecapUI.get()) recap->ClearSlots();
}

void ResultScreen::onDestroy() {
    _click.disconnect();
    KVBehaviour::onDestroy();
}

} // namespace Kelvora
