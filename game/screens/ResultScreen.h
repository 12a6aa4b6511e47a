#pragma once
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine::ui {
class Button;
}

namespace Kelvora {

/// What the win and lose screens share: one button that leads home through an interstitial advert.
class ResultScreen : public KVBehaviour {
    ENGINE_COMPONENT(ResultScreen)
protected:
    /// Wires `button` to: interstitial, then the home state.
    void WireHomeButton(engine::ui::Button* button);
    void onDestroy() override;

private:
    engine::Handle<engine::ui::Button> _wired;
    engine::Connection _click;
};

} // namespace Kelvora
