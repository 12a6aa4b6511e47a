/*
 * Drives voices in the world's AudioService from a component's authored fields, keeping only their
 * ids: one for the main sound and a list for the one-shots. An id goes stale when its voice ends
 * or is taken over, so the code asks the service for the state instead of remembering it. Starting
 * a sound goes through serviceToSound, which checks and warns; the other calls skip the voice work
 * silently when there is no audio. Between calls, refreshVoices brings live voices in line with
 * the fields and forgets the ended ones.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioService.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(AudioSource, Component, "AudioSource") {
    fields.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnEnable", &AudioSource::playOnEnable)
        .field("spatial", &AudioSource::spatial)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("rolloff", &AudioSource::rolloff);
}

AudioService* AudioSource::service() const {
    return attached() ? world().services().find<AudioService>() : nullptr;
}

AudioService* AudioSource::serviceToSound(const char* action) {
    AudioService* audio = service();
    if (!audio) {
        // Warns once per source, since a missing service would otherwise log on every call. A
        // detached source has no world to log to and fails silently.
        if (attached() && !playback_.warnedNoService) {
            playback_.warnedNoService = true;
            world().log().warning("AudioSource on '" + gameObject().hierarchyPath() + "': " + action +
                                  " ignored, the world has no audio (installAudio)");
        }
        return nullptr;
    }
    if (!isActiveAndEnabled()) {
        world().log().warning("AudioSource on '" + gameObject().hierarchyPath() + "': " + action +
                              " ignored, the source is disabled or its object inactive");
        return nullptr;
    }
    return audio;
}

VoiceSettings AudioSource::settingsFor(float volumeScale, bool looping) const {
    VoiceSettings s;
    // The volume is clamped before scaling: volume 2 with scale 0.5 gives 0.5. A negative scale
    // gives silence.
    s.gain = std::clamp(volume, 0.0f, 1.0f) * std::max(0.0f, volumeScale);
    s.pitch = std::clamp(pitch, 0.01f, 8.0f); // the mixers' range; 0 or less would never end
    s.loop = looping;
    s.spatial = spatial;
    s.minDistance = minDistance;
    s.maxDistance = maxDistance;
    s.rolloff = rolloff;
    // A 2D source keeps the default origin, so moving its object leaves its settings equal.
    if (spatial) s.position = transform().position();
    return s;
}

void AudioSource::play() {
    AudioService* audio = serviceToSound("play");
    if (!audio) return;
    // Stopping comes before the clip test, so play() with a null clip still silences the main
    // sound and lifts the pause.
    audio->stopVoice(playback_.main);
    playback_.main = {};
    if (playback_.paused) {
        playback_.paused = false;
        // One-shots held by pause() must resume here too, or they would stay held while isPaused()
        // says false.
        for (const OneShot& o : playback_.oneShots) audio->setVoicePaused(o.voice, false);
    }
    if (!clip) return;
    playback_.main = audio->startVoice(*this, clip, settingsFor(1.0f, loop), VoiceRole::Main);
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale) {
    if (!oneShotClip) return;
    AudioService* audio = serviceToSound("playOneShot");
    if (!audio) return;
    // Ended one-shots are dropped here as well, so a burst of calls between two refreshes does not
    // pile up dead ids.
    std::erase_if(playback_.oneShots, [&](const OneShot& o) { return audio->voiceState(o.voice) == VoiceState::Stopped; });
    const VoiceId voice = audio->startVoice(*this, std::move(oneShotClip), settingsFor(volumeScale, false), VoiceRole::OneShot);
    if (!voice.valid()) return;
    if (playback_.paused) audio->setVoicePaused(voice, true);
    // The scale is kept so that a refresh can work out the gain again from the current volume.
    playback_.oneShots.push_back({voice, volumeScale});
}

void AudioSource::pause() {
    AudioService* audio = service();
    // Set before the service test, because playOneShot reads the flag to hold sounds started
    // during a pause.
    playback_.paused = true;
    if (!audio) return;
    audio->setVoicePaused(playback_.main, true);
    for (const OneShot& o : playback_.oneShots) audio->setVoicePaused(o.voice, true);
}

void AudioSource::unPause() {
    AudioService* audio = service();
    playback_.paused = false;
    if (!audio) return;
    audio->setVoicePaused(playback_.main, false);
    for (const OneShot& o : playback_.oneShots) audio->setVoicePaused(o.voice, false);
}

void AudioSource::stop() {
    playback_.paused = false;
    if (AudioService* audio = service()) stopAll(*audio);
}

void AudioSource::stopAll(AudioService& audio) {
    audio.stopVoice(playback_.main);
    for (const OneShot& o : playback_.oneShots) audio.stopVoice(o.voice);
    playback_.main = {};
    playback_.oneShots.clear();
}

bool AudioSource::isPlaying() const {
    AudioService* audio = service();
    if (!audio) return false;
    // A main sound whose clip was since replaced counts as stopped (the next refresh stops it).
    if (audio->voiceState(playback_.main) == VoiceState::Playing && audio->voiceClip(playback_.main) == clip.get())
        return true;
    return std::any_of(playback_.oneShots.begin(), playback_.oneShots.end(),
                       [&](const OneShot& o) { return audio->voiceState(o.voice) == VoiceState::Playing; });
}

float AudioSource::time() const {
    AudioService* audio = service();
    // With no clip and a stale id both sides are null and the test passes; voiceTime then gives 0
    // for the stale id.
    if (!audio || audio->voiceClip(playback_.main) != clip.get()) return 0.0f;
    return audio->voiceTime(playback_.main);
}

void AudioSource::setTime(float seconds) {
    AudioService* audio = service();
    // Until the next refresh the old clip may still sound after `clip` changes; a seek meant for
    // the new one must not move it.
    if (!audio || audio->voiceClip(playback_.main) != clip.get()) return;
    audio->setVoiceTime(playback_.main, seconds);
}

void AudioSource::refreshVoices() {
    AudioService* audio = service();
    if (!audio) return;
    if (playback_.main.valid()) {
        if (audio->voiceState(playback_.main) == VoiceState::Stopped) {
            playback_.main = {};
        } else if (audio->voiceClip(playback_.main) != clip.get()) {
            audio->stopVoice(playback_.main);
            playback_.main = {};
        } else {
            audio->configureVoice(playback_.main, settingsFor(1.0f, loop));
        }
    }
    std::erase_if(playback_.oneShots, [&](const OneShot& o) { return audio->voiceState(o.voice) == VoiceState::Stopped; });
    // Recomputes the gain from the stored scale: with scale 0.8, lowering the volume from 1 to 0.5
    // takes it from 0.8 to 0.4.
    for (const OneShot& o : playback_.oneShots) audio->configureVoice(o.voice, settingsFor(o.volumeScale, false));
}

void AudioSource::onEnable() {
    // play() refuses a source that is not active and enabled, so that state must already hold when
    // this hook runs.
    if (playOnEnable && clip) play();
}

void AudioSource::onDisable() {
    // A pause does not outlast disabling: the source comes back unpaused.
    playback_.paused = false;
    if (AudioService* audio = service()) stopAll(*audio);
}

} // namespace engine
