#pragma once
#include "game/screens/ResultScreen.h"

namespace engine::ui {
class Text;
}

namespace Kelvora {

/// The lose screen: counts the loss each time it is shown and says how many there have been; the
/// recap of the heroes that levelled; a retry button leads home.
class MenuLose : public ResultScreen {
    ENGINE_COMPONENT(MenuLose)
public:
    engine::Handle<engine::ui::Button> bRetry;
    engine::Handle<engine::ui::Text> tLoseCount; ///< the stored loss count (string table LOSE_COUNT_N)

    void Display() override;

protected:
    void onStart() override;
};

} // namespace Kelvora
