/*
 * Drives the settings panel, whose buttons act through other managers found on the framework root.
 * onCreate registers the panel and shows the toggles the config allows; onStart then decides on
 * the language button, shows or hides the button group to match, and connects the remaining
 * clicks. A toggle click first changes the stored setting in the data manager, then lets the music
 * or vibration manager react, and ends in UpdateIHM, which turns the stored values into tints. The
 * root is looked up again at each use, and clicks do nothing to a manager that is absent.
 */
#include "kitbase/settings/SettingManager.h"

#include "engine/core/ApplicationInfo.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kitbase/ads/AdsManager.h"
#include "kitbase/core/KVManager.h"
#include "kitbase/localisation/LocalisationManager.h"
#include "kitbase/sound/SoundManager.h"
#include "kitbase/vibration/VibrationManager.h"

namespace Kelvora::Kitbase {

ENGINE_DEFINE_COMPONENT(SettingManager, BaseManager, "SettingManager") {
    fields.field("content", &SettingManager::content)
        .field("bClose", &SettingManager::bClose)
        .field("bCloseBlackBG", &SettingManager::bCloseBlackBG)
        .field("bDataPrivacy", &SettingManager::bDataPrivacy)
        .field("bSoundEffect", &SettingManager::bSoundEffect)
        .field("bSoundMusic", &SettingManager::bSoundMusic)
        .field("bVibration", &SettingManager::bVibration)
        .field("panelBts", &SettingManager::panelBts)
        .field("bLang", &SettingManager::bLang)
        .field("tVersion", &SettingManager::tVersion)
        .field("bVersion", &SettingManager::bVersion);
}

namespace {

// A null component is accepted, so the panel may leave out buttons, and setActive is called only
// on a real change of state.
void setShown(engine::Component* c, bool shown) {
    if (c && c->gameObject().activeSelf() != shown) c->gameObject().setActive(shown);
}

bool shown(const engine::Component* c) { return c && c->gameObject().activeSelf(); }

/// The image a toggle tints: its Selectable's target, else the Image on its object.
engine::ui::Image* imageOf(const engine::ui::Button* b) {
    if (!b) return nullptr;
    if (auto* target = dynamic_cast<engine::ui::Image*>(b->resolvedTarget())) return target;
    return b->getComponent<engine::ui::Image>();
}

void tint(const engine::ui::Button* b, bool on) {
    if (engine::ui::Image* image = imageOf(b)) image->color = on ? SettingManager::COLOR_ON : SettingManager::COLOR_OFF;
}

} // namespace

void SettingManager::UpdateCanvasScaler() {
    const auto* screen = world().services().find<engine::Screen>();
    auto* scaler = getComponent<engine::ui::CanvasScaler>();
    if (!screen || !scaler) return;
    // The comparison is strict: 1920 by 1080 gives 0.69, while 1080 by 1920 and a square screen
    // give 0.
    scaler->matchWidthOrHeight = screen->width > screen->height ? 0.69f : 0.0f;
}

// With app version "1.2" and player sample "B" the line is "v1.2  sdk", the framework version and
// " (B)". Without application info nothing follows the "v", and an empty sample drops the
// brackets.
std::string SettingManager::VersionLine() const {
    const auto* app = world().services().find<engine::ApplicationInfo>();
    std::string line = "v" + (app ? app->version : std::string()) + "  sdk" + KVConfig::VERSION;
    const KVManager* root = KVMANAGER.get();
    const std::string sample = root ? root->abTesting.GetPlayerSample() : std::string();
    if (!sample.empty()) line += " (" + sample + ")";
    return line;
}

void SettingManager::onCreate() {
    UpdateCanvasScaler();
    KVManager* root = KVMANAGER.get();
    if (root) root->settingManager = this;
    const KVConfig* config = root ? root->kvConfig.get() : nullptr;
    // Without a root or a config the three toggles are hidden.
    setShown(bSoundEffect.get(), config && config->SoundEffect);
    setShown(bSoundMusic.get(), config && config->SoundMusic);
    setShown(bVibration.get(), config && config->Vibration);
    // Stays hidden until onStart, which shows it when the table offers more than one language.
    setShown(bLang.get(), false);
    if (auto* t = tVersion.get()) t->setText(VersionLine());
    if (auto* b = bVersion.get()) _version = b->onClick.connect([this] { OnVersionTap(); });
}

// The time of the latest tap is kept after each tap, so taps at 5.0, 5.2 and 5.4 seconds open the
// screen twice, at the second and the third. The start value of -1000 keeps a first tap at, say,
// 0.1 seconds from counting as a double one.
void SettingManager::OnVersionTap() {
    const float now = world().clock().time();
    if (now - _versionLastClick < VERSION_DOUBLE_TAP) {
        const KVManager* root = KVMANAGER.get();
        if (AdsManager* ads = root ? root->adsManager.get() : nullptr) ads->ShowMediationDebugger();
    }
    _versionLastClick = now;
}

void SettingManager::onStart() {
    KVManager* root = KVMANAGER.get();
    LocalisationManager* languages = root ? root->localisationManager.get() : nullptr;
    if (languages && languages->LanguageCount() > 1 && bLang) {
        setShown(bLang.get(), true);
        RefreshFlag();
        // Looks the service up at the click instead of capturing the pointer from above, which the
        // button could outlive.
        _lang = bLang->onClick.connect([] {
            const KVManager* r = KVMANAGER.get();
            if (LocalisationManager* l = r ? r->localisationManager.get() : nullptr) l->NextLanguages();
        });
        // Whoever switches the language, the flag shows the one in use.
        _languageChanged = languages->onLanguageChanged.connect([this] { RefreshFlag(); });
    }
    // Has to follow the language button's decision above: with the three toggles switched off in
    // the config and two languages in the table, the group must still show for the flag.
    if (auto* group = panelBts.get())
        group->setActive(shown(bSoundEffect.get()) || shown(bSoundMusic.get()) || shown(bVibration.get()) ||
                         shown(bLang.get()));
    if (auto* b = bClose.get()) _close = b->onClick.connect([this] { Close(); });
    if (auto* b = bCloseBlackBG.get()) _closeBackdrop = b->onClick.connect([this] { Close(); });
    if (auto* b = bDataPrivacy.get())
        _privacy = b->onClick.connect([] {
            const KVManager* r = KVMANAGER.get();
            if (AdsManager* ads = r ? r->adsManager.get() : nullptr) ads->DisplayGDPR();
        });
    if (auto* b = bSoundEffect.get())
        _soundEffect = b->onClick.connect([this] {
            if (KVManager* r = KVMANAGER.get()) r->dataManager.ToggleSoundEffect();
            UpdateIHM();
        });
    if (auto* b = bSoundMusic.get())
        _soundMusic = b->onClick.connect([this] {
            if (KVManager* r = KVMANAGER.get()) {
                // The setting must flip before CheckStartStopMusic runs, because that reads the
                // new value to choose between pausing and resuming.
                r->dataManager.ToggleSoundMusic();
                if (SoundManager* s = r->soundManager.get()) s->CheckStartStopMusic();
            }
            UpdateIHM();
        });
    if (auto* b = bVibration.get())
        _vibration = b->onClick.connect([this] {
            if (KVManager* r = KVMANAGER.get()) {
                r->dataManager.ToggleVibration();
                // Requested after switching off as well as on; the new value is not tested here.
                if (VibrationManager* v = r->vibrationManager.get()) v->LightImpact(0.03f, "");
            }
            UpdateIHM();
        });
    // Gives the toggles their first tints from the stored settings; until here they have the
    // authored colours.
    UpdateIHM();
}

void SettingManager::RefreshFlag() {
    const KVManager* root = KVMANAGER.get();
    LocalisationManager* languages = root ? root->localisationManager.get() : nullptr;
    engine::ui::Image* image = imageOf(bLang.get());
    // A language without a flag yields null, and that is assigned too, so the previous language's
    // flag does not linger.
    if (languages && image) image->sprite = languages->CurrentFlag();
}

void SettingManager::UpdateIHM() {
    const KVManager* root = KVMANAGER.get();
    if (!root) return;
    const KVConfig& config = *root->kvConfig;
    // A toggle the config leaves out was hidden in onCreate, so its tint is not touched.
    if (config.SoundEffect) tint(bSoundEffect.get(), root->dataManager.GetSoundEffect());
    if (config.SoundMusic) tint(bSoundMusic.get(), root->dataManager.GetSoundMusic());
    if (config.Vibration) tint(bVibration.get(), root->dataManager.GetVibration());
}

void SettingManager::Show() {
    UpdateCanvasScaler(); // the window may have turned since the panel was made
    if (auto* c = content.get()) c->setActive(true);
}

bool SettingManager::IsShown() const {
    const engine::GameObject* c = content.get();
    return c && c->activeSelf();
}

void SettingManager::Close() {
    if (auto* c = content.get()) c->setActive(false);
}

void SettingManager::onDestroy() {
    // Clears the root's entry only while it still points here; a newer panel that has registered
    // itself keeps its place.
    if (KVManager* root = KVMANAGER.get(); root && root->settingManager.get() == this) root->settingManager.reset();
}

} // namespace Kelvora::Kitbase
