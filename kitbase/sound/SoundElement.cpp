#include "kitbase/sound/SoundElement.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodec.h"

namespace Kelvora::Kitbase {

ENGINE_DEFINE_COMPONENT(SoundElement, engine::Component, "SoundElement") {
    fields.field("audioSource", &SoundElement::audioSource);
}

void SoundElement::onDestroy() {
    if (!onDestroyAction) return;
    // Moved out first: the action may drop the last reference to whatever owns this element.
    auto action = std::move(onDestroyAction);
    onDestroyAction = nullptr;
    action();
}

} // namespace Kelvora::Kitbase
