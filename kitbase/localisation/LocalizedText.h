#pragma once
#include <string>
#include <vector>

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine::ui {
class Text;
}

namespace Kelvora::Kitbase {

/// Keeps the Text on its object in the current language: the text of `key` from the string table
/// (with `args` in its "{0}" … places), written when it is enabled and again whenever the language
/// changes while it is. Screens that compose a text (a level number) set the values with SetArgs.
/// Without the localisation service the Text keeps what it has.
class LocalizedText : public engine::Component {
    ENGINE_COMPONENT(LocalizedText)
public:
    std::string key;               ///< authored
    std::vector<std::string> args; ///< authored or set by SetArgs

    void SetKey(std::string value);
    void SetArgs(std::vector<std::string> values);
    /// Writes the text now.
    void Refresh();

    /// Shows the text of `key` with `args` on `text` now, and, when its object has a LocalizedText,
    /// keeps it so through later language switches. Without the localisation service (tools, small
    /// tests) `english` is shown, with the same values.
    static void Show(engine::ui::Text& text, const std::string& key, std::vector<std::string> args,
                     std::string_view english);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    /// Subscribes to language switches once the service exists (while enabled).
    void Listen();

    engine::Connection _languageListener;
};

} // namespace Kelvora::Kitbase
