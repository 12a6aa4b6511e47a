/*
 * Turns a release over the button into click events, the UiService's first and then the button's
 * own.
 */
#include "engine/ui/Button.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/ui/UiService.h"

namespace engine::ui {

ENGINE_DEFINE_COMPONENT(Button, Selectable, "Button") {}

void Button::pointerUp(Vec2 position, bool over, bool cancelled) {
    Selectable::pointerUp(position, over, cancelled);
    if (!over || cancelled || !isInteractable()) return;
    // Without a UiService, onClick still fires.
    if (auto* ui = world().services().find<UiService>()) ui->buttonClicked.invoke(*this);
    onClick.invoke();
}

} // namespace engine::ui
