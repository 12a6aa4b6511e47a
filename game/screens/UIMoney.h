#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/core/Game.h"
#include "game/core/KVBehaviour.h"

namespace engine::ui {
class Text;
}

namespace Kelvora {

/// The money counter of the home screen and of play: shows the stored money as a plain decimal
/// integer and, whenever the money changes, counts from the number shown to the new amount over
/// 0.25 s with a pop (twice its size and back over 0.4 s). Shown in Home and Playing only.
class UIMoney : public KVBehaviour {
    ENGINE_COMPONENT(UIMoney)
public:
    engine::Handle<engine::ui::Text> tMoney;

    /// The whole decimal integer `text` holds ("-12", "340"), or nothing for anything else (a text the
    /// content formatted, an empty one, digits beyond the 64-bit range).
    static std::optional<std::int64_t> ParseShown(std::string_view text);

protected:
    void onStart() override;
    void onDestroy() override;

private:
    void UpdateMoneyDisplay();
    void ShowMoneyDisplay(Game::States gameState);

    engine::Connection _stateListener, _moneyListener;
};

} // namespace Kelvora
