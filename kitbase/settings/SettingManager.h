#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kitbase/core/BaseManager.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui

namespace Kelvora::Kitbase {

/// The settings panel: toggles for sound effects, music and vibration, the language switch with the
/// current language's flag, the data-privacy button, close controls and the version line, whose
/// quick double tap opens the advert SDK's diagnostic screen. Lives on the framework root's panel
/// canvas and registers itself as the root's `settingManager`, so any screen can open it (`Show`).
/// The toggles take effect at once and are kept by the framework data manager.
class SettingManager : public BaseManager {
    ENGINE_COMPONENT(SettingManager)
public:
    static constexpr engine::Color COLOR_ON{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color COLOR_OFF{0.7f, 0.7f, 0.7f, 1.0f};
    /// Two taps on the version line less than this apart (game clock) open the diagnostics.
    static constexpr float VERSION_DOUBLE_TAP = 0.3f;

    engine::Handle<engine::GameObject> content; ///< the panel: shown to open, hidden to close
    engine::Handle<engine::ui::Button> bClose;
    engine::Handle<engine::ui::Button> bCloseBlackBG;
    engine::Handle<engine::ui::Button> bDataPrivacy;
    engine::Handle<engine::ui::Button> bSoundEffect;
    engine::Handle<engine::ui::Button> bSoundMusic;
    engine::Handle<engine::ui::Button> bVibration;
    engine::Handle<engine::GameObject> panelBts; ///< holds the toggles and the language switch
    engine::Handle<engine::ui::Button> bLang;
    engine::Handle<engine::ui::Text> tVersion;
    engine::Handle<engine::ui::Button> bVersion;

    /// Opens the panel.
    void Show();
    bool IsShown() const;
    /// Sets the canvas scaler's width-or-height match for the screen's shape: 0.69 in landscape, 0
    /// (follow the width) in portrait.
    void UpdateCanvasScaler();

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void UpdateIHM();
    void RefreshFlag();
    void Close();
    void OnVersionTap();
    std::string VersionLine() const;

    float _versionLastClick = -1000.0f;
    engine::Connection _close, _closeBackdrop, _privacy, _soundEffect, _soundMusic, _vibration, _lang, _version;
    engine::Connection _languageChanged;
};

} // namespace Kelvora::Kitbase
