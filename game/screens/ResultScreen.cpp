#include "game/screens/ResultScreen.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/Button.h"
#include "game/core/Game.h"
#include "kitbase/ads/AdsManager.h"
#include "kitbase/core/KVManager.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(ResultScreen, KVBehaviour, "ResultScreen") {}

void ResultScreen::WireHomeButton(engine::ui::Button* button) {
    if (!button) return;
    _wired = button;
    _click = button->onClick.connect([] {
        auto goHome = [] {
            if (Game* g = game()) g->setState(Game::States::Home);
        };
        Kitbase::KVManager* root = kvManager();
        if (Kitbase::AdsManager* ads = root ? root->adsManager.get() : nullptr)
            ads->ShowInterstitial(goHome, -1.0f, false);
        else
            goHome();
    });
}

void ResultScreen::onDestroy() {
    if (auto* b = _wired.get()) b->onClick.disconnect(_click);
    KVBehaviour::onDestroy();
}

} // namespace Kelvora
