#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class AudioSource;
}

namespace Kelvora::Kitbase {

/// One reusable effect source of the sound manager: the object the manager copies from its element
/// template, keeps under one play key (effect name + caller key) and plays that effect through again
/// and again. A positional element is moved under the object it follows and dies with it.
class SoundElement : public engine::Component {
    ENGINE_COMPONENT(SoundElement)
public:
    engine::Handle<engine::AudioSource> audioSource; ///< authored: the source on the element's object
    /// Earliest real time (seconds since start) at which this element may start its effect again.
    double time = 0.0;
    /// Run once when the element is destroyed (the manager forgets its play key there). Not authored.
    std::function<void()> onDestroyAction;

protected:
    void onDestroy() override;
};

} // namespace Kelvora::Kitbase
