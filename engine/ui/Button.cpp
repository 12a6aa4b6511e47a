#include "engine/ui/Button.h"

#include "engine/core/FieldCodec.h"

namespace engine::ui {

ENGINE_DEFINE_COMPONENT(Button, Selectable, "Button") {}

void Button::pointerUp(Vec2 position, bool over, bool cancelled) {
    Selectable::pointerUp(position, over, cancelled);
    if (over && !cancelled && isInteractable()) onClick.invoke();
}

} // namespace engine::ui
