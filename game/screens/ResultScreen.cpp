#include "game/screens/ResultScreen.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/Button.h"
#include "game/core/Game.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(ResultScreen, KVBehaviour, "ResultScreen") {}

void ResultScreen::WireHomeButton(engine::ui::Button* button) {
    if (!button) return;
    _wired = button;
    _click = button->onClick.connect([] {
        InterstitialThen([] {
            if (Game* g = game()) g->setState(Game::States::Home);
        });
    });
}

void ResultScreen::onDestroy() {
    _click.disconnect();
    KVBehaviour::onDestroy();
}

} // namespace Kelvora
