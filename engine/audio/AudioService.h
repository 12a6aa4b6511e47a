#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Event.h"

namespace engine {

class AudioListener;
class AudioSource;
class WavRecorder;
class ContentLibrary;
class World;

/// Where the mix goes.
enum class AudioOutput {
    Device,   ///< the system's sound device (or the named one)
    Loopback, ///< mixed only on `AudioService::render`: tests and offline renders
    Silent,   ///< nothing is heard; playback is still timed (headless runs, or no device)
};

struct AudioOptions {
    AudioOutput output = AudioOutput::Device;
    std::string deviceName;         ///< Device only; empty = the system's default device
    int loopbackSampleRate = 44100; ///< Hz, Loopback and Silent renders
    /// Voices that may sound at once, whatever asks for them; a storm of one-shots takes over the
    /// oldest one-shots instead of exhausting the mixer.
    int maxVoices = 32;
    /// Loopback only: every frame's mix (as much audio as the frame's real time) is also written to
    /// this WAV file, 16-bit stereo at `loopbackSampleRate`. Empty = no recording.
    std::string recordPath;
};

/// The world's audio: the mixer (an OpenAL device, a loopback device, or silence when no device
/// opens), a capped pool of voices shared by every AudioSource, the listener, master volume and
/// "pause everything". A world service made by `installAudio`; reach it with
/// `world.services().get<AudioService>()`. Main thread only.
///
/// Each frame (FramePhase::PreRender) it moves the listener and every 3D voice to their objects'
/// world positions, pushes source changes to their voices and reclaims voices that have ended.
/// Audio runs in real time: the time scale does not slow or stop it (use `setPaused`).
class AudioService {
public:
    /// Opens the output `options` ask for; if it does not open, falls back to Silent and says so in
    /// one warning line. `library` (may be null) resolves clip resource paths.
    AudioService(World& world, ContentLibrary* library, const AudioOptions& options = {});
    ~AudioService();
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    /// The output actually in use (Silent after a fallback).
    AudioOutput output() const;
    bool isSilent() const;
    /// "OpenAL device '...'", "OpenAL loopback" or "silent".
    const std::string& outputDescription() const;
    /// Output sample rate in Hz.
    int sampleRate() const;

    /// Scales everything heard; clamped to 0..1.
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }
    /// Holds (true) or resumes (false) every voice, for the application going to the background or
    /// a full-screen advert. Sounds started while held wait and start on resume. Sources' own
    /// pause state is kept apart: a voice paused by its source stays paused on resume.
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }

    /// A clip by resource path ("Sounds/Effects/Hit"), loaded once through the content library.
    /// Throws ContentError when it is missing or unreadable, or when there is no library.
    std::shared_ptr<AudioClip> loadClip(std::string_view resourcePath);
    /// Every clip directly inside a resource folder ("Sounds/Effects"), sorted by name; a name with
    /// both a .wav and an .ogg file is loaded once (the .wav). An absent folder gives none.
    /// Throws ContentError when a file in it cannot be read, or when there is no library.
    std::vector<std::shared_ptr<AudioClip>> loadClipsInFolder(std::string_view folder);
    /// Resource paths of the clips `loadClipsInFolder` would load ("Sounds/Effects/Hit"), sorted, for
    /// callers that load them one by one and keep going past a bad file. Throws ContentError for a
    /// folder outside the content root, or when there is no library.
    std::vector<std::string> clipPathsInFolder(std::string_view folder) const;

    /// Mixes `frames` stereo frames (interleaved L, R, 16-bit) and moves playback on by that much.
    /// Loopback: the real mix; Silent: zeros (playback still moves on); Device: empty (the device
    /// mixes on its own) and a warning.
    std::vector<std::int16_t> render(int frames);

    /// The recording asked for by AudioOptions::recordPath; null when none was asked for or the file
    /// could not be made (then `recordingError` says why).
    const WavRecorder* recording() const { return recorder_.get(); }
    const std::string& recordingError() const { return recordError_; }
    /// Completes and closes the recording (also done when the service goes).
    void finishRecording();

    /// Voices the pool holds (at most AudioOptions::maxVoices, fewer if the driver gives fewer).
    int voiceCapacity() const;
    /// Voices attached to a sound right now (playing, paused or held).
    int activeVoiceCount() const;

    /// The per-frame work (registered as a PreRender system by installAudio): moves the listener
    /// and 3D voices, reclaims ended voices, advances a silent mix by the frame's real time.
    void update();

    // --- used by AudioSource and AudioListener ---
    /// A voice for `owner` playing `clip` (started, or held while the mix is paused). An invalid
    /// id when the clip is null or the pool is full of voices that may not be taken over.
    VoiceId startVoice(AudioSource& owner, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
                       VoiceRole role);
    VoiceState voiceState(VoiceId voice) const;
    /// The clip a live voice plays; null for a stale id.
    const AudioClip* voiceClip(VoiceId voice) const;
    void setVoicePaused(VoiceId voice, bool paused);
    void stopVoice(VoiceId voice);
    void configureVoice(VoiceId voice, const VoiceSettings& settings);
    /// Seconds into the clip; 0 for a stale id.
    float voiceTime(VoiceId voice) const;
    void setVoiceTime(VoiceId voice, float seconds);
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);

private:
    void startRecording(const std::string& path);
    /// Mixes `realSeconds` of audio into the recording.
    void record(double realSeconds);

    class Impl;
    World& world_;
    ContentLibrary* library_;
    std::unique_ptr<Impl> impl_;
    AudioOutput output_ = AudioOutput::Silent;
    float masterVolume_ = 1.0f;
    bool paused_ = false;
    bool warnedRender_ = false;
    Connection pauseListener_; // the application in the background: silence until it comes back
    std::unique_ptr<WavRecorder> recorder_;
    std::string recordError_;
    double recordCarry_ = 0; // frames owed to the recording, below one
};

} // namespace engine
