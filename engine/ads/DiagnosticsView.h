#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui

namespace engine::ads {

/// The root of the SDK's diagnostic screen's template: a text the SDK fills with its state (start-up,
/// configuration, faults, every ad unit's counters) each frame while it is open, and a close button.
class DiagnosticsView : public Component {
    ENGINE_COMPONENT(DiagnosticsView)
public:
    Handle<ui::Text> body;
    Handle<ui::Button> closeButton;
};

} // namespace engine::ads
