#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

/// A Selectable that raises `onClick` when a press that started on it is released over it while
/// it is interactable (during the world's input phase).
class Button : public Selectable {
    ENGINE_COMPONENT(Button)
public:
    Event<> onClick;

    void pointerUp(Vec2 position, bool over, bool cancelled) override;
};

} // namespace engine::ui
