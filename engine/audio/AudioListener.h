#pragma once
#include "engine/core/Component.h"

namespace engine {

/// The ears of the world, put on the game camera: every frame the audio service places the
/// listener at this object's world position, facing its forward with its up. With several enabled
/// listeners the one enabled last is used (and a warning is logged); with none, the listener
/// stays at the origin facing +Z.
class AudioListener : public Component {
    ENGINE_COMPONENT(AudioListener)
protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
