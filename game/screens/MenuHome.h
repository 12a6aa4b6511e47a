#pragma once
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui

namespace Kelvora {

/// The home screen: starts the next level and opens the settings panel.
class MenuHome : public KVBehaviour {
    ENGINE_COMPONENT(MenuHome)
public:
    engine::Handle<engine::ui::Button> bPlay;
    engine::Handle<engine::ui::Button> bSetting; ///< opens the framework's settings panel
    engine::Handle<engine::ui::Text> tLevel;

    void Display() override;

protected:
    void onStart() override;
    void onDestroy() override;

private:
    engine::Connection _playClick;
    engine::Connection _settingClick;
};

} // namespace Kelvora
