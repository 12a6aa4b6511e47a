#include "game/screens/MenuHome.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "kitbase/core/KVManager.h"
#include "kitbase/localisation/LocalisationManager.h"
#include "kitbase/localisation/LocalizedText.h"
#include "kitbase/settings/SettingManager.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(MenuHome, KVBehaviour, "MenuHome") {
    fields.field("bPlay", &MenuHome::bPlay).field("bSetting", &MenuHome::bSetting).field("tLevel", &MenuHome::tLevel);
}

void MenuHome::Display() {
    KVBehaviour::Display();
    engine::ui::Text* t = tLevel.get();
    const DataManager* d = dataManager();
    if (!t || !d) return;
    const std::string level = std::to_string(d->GetLevel());
    if (auto* localized = t->getComponent<Kitbase::LocalizedText>())
        localized->SetArgs({level}); // follows the language from now on
    else
        t->setText(Kitbase::LocalisationManager::Text("LEVEL_N", {level}));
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
    if (auto* b = bSetting.get())
        _settingClick = b->onClick.connect([] {
            Kitbase::KVManager* root = kvManager();
            if (Kitbase::SettingManager* settings = root ? root->settingManager.get() : nullptr) settings->Show();
        });
}

void MenuHome::onDestroy() {
    _playClick.disconnect();
    _settingClick.disconnect();
    KVBehaviour::onDestroy();
}

} // namespace Kelvora
