#pragma once
#include "game/screens/ResultScreen.h"

namespace Kelvora {

/// The lose screen: counts the loss each time it is shown; a retry button leads home.
class MenuLose : public ResultScreen {
    ENGINE_COMPONENT(MenuLose)
public:
    engine::Handle<engine::ui::Button> bRetry;

    void Display() override;

protected:
    void onStart() override;
};

} // namespace Kelvora
