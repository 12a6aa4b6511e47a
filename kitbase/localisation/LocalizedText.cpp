/*
 * Pulls a Text's string from the framework root's localisation service. Enabling, and the setters
 * while enabled, lead to Refresh, which first tries to subscribe through Listen and then writes
 * the text, so a service that appears late is picked up at the next refresh. Disabling drops the
 * subscription, and the next enable writes the text afresh, which catches switches missed in
 * between.
 */
#include "kitbase/localisation/LocalizedText.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/Text.h"
#include "kitbase/core/BaseManager.h"
#include "kitbase/core/KVManager.h"
#include "kitbase/localisation/LocalisationManager.h"

namespace Kelvora::Kitbase {

ENGINE_DEFINE_COMPONENT(LocalizedText, engine::Component, "LocalizedText") {
    fields.field("key", &LocalizedText::key).field("args", &LocalizedText::args);
}

namespace {
LocalisationManager* service() {
    const KVManager* root = BaseManager::KVMANAGER.get();
    return root ? root->localisationManager.get() : nullptr;
}
} // namespace

void LocalizedText::SetKey(std::string value) {
    key = std::move(value);
    if (isActiveAndEnabled()) Refresh();
}

void LocalizedText::SetArgs(std::vector<std::string> values) {
    args = std::move(values);
    if (isActiveAndEnabled()) Refresh();
}

void LocalizedText::Listen() {
    // Refresh comes through here on each call; the connected test keeps it from replacing a live
    // subscription.
    if (_languageListener.connected() || !isActiveAndEnabled()) return;
    if (LocalisationManager* l = service()) _languageListener = l->onLanguageChanged.connect([this] { Refresh(); });
}

void LocalizedText::Refresh() {
    Listen(); // a text enabled before the service existed starts following it now
    LocalisationManager* l = service();
    engine::ui::Text* text = getComponent<engine::ui::Text>();
    if (l && text && !key.empty()) text->setText(l->Get(key, args));
}

void LocalizedText::Show(engine::ui::Text& text, const std::string& key, std::vector<std::string> args,
                         std::string_view english) {
    LocalisationManager* l = service();
    text.setText(l ? l->Get(key, args) : FormatText(std::string(english), args));
    // Stores the values without a Refresh, since the text was written just above. On a disabled
    // component Listen does nothing, and onEnable subscribes later.
    if (auto* kept = text.getComponent<LocalizedText>()) {
        kept->key = key;
        kept->args = std::move(args);
        kept->Listen();
    }
}

void LocalizedText::onEnable() { Refresh(); }

void LocalizedText::onDisable() { _languageListener.disconnect(); }

} // namespace Kelvora::Kitbase
