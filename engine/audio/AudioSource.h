#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioService;

/// Plays clips from its object: one main sound (`play`, which may loop) plus any number of
/// overlapping one-shots (`playOneShot`), all drawn from the audio service's capped voice pool.
/// A 3D source follows its object's world position every frame (so it moves with its parent).
///
/// The public fields are authored content and may be changed at any time: playing voices take the
/// change at the next call on this source or in the frame's PreRender phase. Changing `clip` stops
/// the main sound (setting it to null silences the source); one-shots play on.
///
/// Sound only while active and enabled: playing a disabled or inactive source is refused with a
/// warning, disabling or deactivating stops every voice, and a destroyed source holds none.
/// Needs the AudioService (installAudio) in its world; without it every call is a logged no-op.
class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    std::shared_ptr<AudioClip> clip; ///< what play() plays
    float volume = 1.0f;             ///< 0..1
    float pitch = 1.0f;              ///< playback rate factor, 0.01..8 (1 = as recorded)
    bool loop = false;               ///< the main sound starts over at its end until stopped
    bool playOnEnable = true;        ///< play() whenever the source becomes active and enabled
    bool spatial = false;            ///< false: 2D, heard alike everywhere; true: 3D at the object
    float minDistance = 1.0f;        ///< 3D: full volume within this distance (world units)
    float maxDistance = 500.0f;      ///< 3D: where the fade ends (silent there with Linear)
    AudioRolloff rolloff = AudioRolloff::Logarithmic;

    /// Starts the main sound from the beginning (restarting it if it plays) and lifts a pause().
    void play();
    /// Plays `oneShotClip` once on top of whatever this source plays, at `volume * volumeScale`,
    /// with this source's pitch and 3D settings. Several overlap; stop() ends them all.
    void playOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale = 1.0f);
    /// Holds every voice of this source where it is; unPause() resumes them.
    void pause();
    void unPause();
    /// Ends the main sound and every one-shot.
    void stop();
    /// True while the main sound or a one-shot sounds (not while paused; a mix held by
    /// AudioService::setPaused still counts as playing).
    bool isPlaying() const;
    bool isPaused() const { return playback_.paused; }
    /// Seconds into the main sound's clip; 0 when it is not playing.
    float time() const;
    /// Seeks the main sound (clamped to the clip); ignored when it is not playing.
    void setTime(float seconds);

    // --- used by AudioService ---
    /// Pushes field changes and the object's position to this source's voices; forgets ended ones.
    void refreshVoices();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };
    /// Runtime state: never copied with the component (a copy starts silent).
    struct Playback {
        VoiceId main;
        std::vector<OneShot> oneShots;
        bool paused = false;
        bool warnedNoService = false;
        Playback() = default;
        Playback(const Playback&) {}
        Playback& operator=(const Playback&) { return *this; }
    };

    AudioService* service() const;
    /// The service when this source may sound now; warns (with `action`) and gives null otherwise.
    AudioService* serviceToSound(const char* action);
    VoiceSettings settingsFor(float volumeScale, bool looping) const;
    void stopAll(AudioService& audio);

    mutable Playback playback_;
};

} // namespace engine
