/*
 * Binds the consent form's two buttons to the field names its template uses for them.
 */
#include "engine/ads/ConsentView.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/Button.h"

namespace engine::ads {

ENGINE_DEFINE_COMPONENT(ConsentView, Component, "ConsentView") {
    fields.field("acceptButton", &ConsentView::acceptButton).field("rejectButton", &ConsentView::rejectButton);
}

} // namespace engine::ads
