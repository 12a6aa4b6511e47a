/*
 * Enters the listener into the audio service's list when it is enabled and takes it out when
 * disabled; in a world without the service both do nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioService.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(AudioListener, Component, "AudioListener") {}

void AudioListener::onEnable() {
    if (AudioService* audio = world().services().find<AudioService>()) audio->addListener(*this);
}

void AudioListener::onDisable() {
    if (AudioService* audio = world().services().find<AudioService>()) audio->removeListener(*this);
}

} // namespace engine
