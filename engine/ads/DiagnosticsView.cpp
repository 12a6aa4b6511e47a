/*
 * Binds the diagnostic screen's text and close button to the field names its template uses for
 * them.
 */
#include "engine/ads/DiagnosticsView.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine::ads {

ENGINE_DEFINE_COMPONENT(DiagnosticsView, Component, "DiagnosticsView") {
    fields.field("body", &DiagnosticsView::body).field("closeButton", &DiagnosticsView::closeButton);
}

} // namespace engine::ads
