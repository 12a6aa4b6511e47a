#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}

namespace Kelvora {

/// A yes / no question over the whole screen (its object is the panel; authored inactive).
///
/// While it is up it takes every press: its full-screen shade is a button of its own, so a tap or a
/// drag anywhere reaches neither the world (no aiming drag) nor the widgets under it (no deployment,
/// no second back press). The game clock stands still while it is up (time scale 0, restored when it
/// closes): the player reading the question must not lose heroes or the level to enemies that keep
/// walking, so a question opened by mistake costs nothing. Its own pop-in runs on real time.
class ConfirmDialog : public KVBehaviour {
    ENGINE_COMPONENT(ConfirmDialog)
public:
    engine::Handle<engine::ui::Button> bYes;
    engine::Handle<engine::ui::Button> bNo;
    /// The panel that pops in (the shade around it appears at once); optional.
    engine::Handle<engine::GameObject> box;

    /// Shows the question; `onYes` runs after the dialog has closed (and the clock runs again) when
    /// the player answers yes. "No" only closes it. Asking while it is up replaces the pending answer.
    void Ask(std::function<void()> onYes);
    /// Hides the question without answering; does nothing when it is not up.
    void Close();
    bool IsOpen() const { return _open; }

protected:
    void onStart() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void Answer(bool yes);
    void StopClock();
    void RestartClock();

    std::function<void()> _onYes;
    bool _open = false;
    bool _clockStopped = false;
    float _timeScaleBefore = 1.0f;
    engine::Connection _yesClick, _noClick;
};

} // namespace Kelvora
