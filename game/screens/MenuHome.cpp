#include "game/screens/MenuHome.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(MenuHome, KVBehaviour, "MenuHome") {
    fields.field("bPlay", &MenuHome::bPlay).field("tLevel", &MenuHome::tLevel);
}

void MenuHome::Display() {
    KVBehaviour::Display();
    if (auto* t = tLevel.get())
        if (const DataManager* d = dataManager()) t->setText("LEVEL " + std::to_string(d->GetLevel()));
}

void MenuHome::onStart() {
    if (auto* b = bPlay.get())
        _playClick = b->onClick.connect([] {
            InterstitialThen([] {
                if (Game* g = game()) {
                    g->setState(Game::States::Playing);
                    g->SetSkybox(false);
                }
            });
        });
}

void MenuHome::onDestroy() {
    _playClick.disconnect();
    KVBehaviour::onDestroy();
}

} // namespace Kelvora
