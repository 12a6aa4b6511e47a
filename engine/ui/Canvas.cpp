/*
 * Registers a canvas with the world's UiService when it is enabled and removes it when it is
 * disabled.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/ui/UiService.h"

namespace engine::ui {

ENGINE_DEFINE_COMPONENT(Canvas, Component, "Canvas") { fields.field("sortOrder", &Canvas::sortOrder); }

void Canvas::onEnable() {
    if (auto* ui = world().services().find<UiService>()) {
        // Taken anew on each enable, and before addCanvas(), so the number is set when the service
        // receives the canvas.
        sequence_ = ui->nextCanvasSequence();
        ui->addCanvas(*this);
    } else {
        world().log().warning("Canvas on '" + gameObject().hierarchyPath() +
                              "': the world has no UiService (installUi); it will not be drawn");
    }
}

void Canvas::onDisable() {
    if (auto* ui = world().services().find<UiService>()) ui->removeCanvas(*this);
}

} // namespace engine::ui
