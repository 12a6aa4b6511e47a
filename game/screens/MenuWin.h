#pragma once
#include "game/screens/ResultScreen.h"

namespace Kelvora {

/// The win screen: a next button that leads home.
class MenuWin : public ResultScreen {
    ENGINE_COMPONENT(MenuWin)
public:
    engine::Handle<engine::ui::Button> bNext;

protected:
    void onStart() override;
};

} // namespace Kelvora
