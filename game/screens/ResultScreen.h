#pragma once
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine::ui {
class Button;
}

namespace Kelvora {

class HeroRecapUI;

/// What the win and lose screens share: one button that leads home through an interstitial advert,
/// and the recap panel, shown when some hero deployed on the map gained a level (hidden otherwise)
/// and emptied when the screen is hidden.
class ResultScreen : public KVBehaviour {
    ENGINE_COMPONENT(ResultScreen)
public:
    engine::Handle<HeroRecapUI> heroRecapUI;

    void Display() override;
    void Hide() override;

protected:
    /// Wires `button` to: interstitial, then the home state.
    void WireHomeButton(engine::ui::Button* button);
    /// Shows the recap when a deployed hero levelled, else hides it.
    void ShowRecap();
    void onDestroy() override;

private:
    engine::Handle<engine::ui::Button> _wired;
    engine::Connection _click;
};

} // namespace Kelvora
