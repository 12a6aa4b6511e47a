#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::ui {
class Button;
}

namespace engine::ads {

/// The root of the consent form's template: the SDK's consent platform shows it over everything and
/// answers with the button the user pressed. Its backdrop should be a button too, so presses around
/// the form do not reach the game.
class ConsentView : public Component {
    ENGINE_COMPONENT(ConsentView)
public:
    Handle<ui::Button> acceptButton;
    Handle<ui::Button> rejectButton;
};

} // namespace engine::ads
