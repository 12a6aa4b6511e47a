#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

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

protected:
    void onEnable() override;
    void onDisable() override;

private:
    engine::Connection _languageListener;
};

} // namespace Kelvora::Kitbase
