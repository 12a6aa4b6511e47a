/*
 * Mixes sounds on a fixed set of OpenAL sources, heard on a sound device or rendered into memory
 * through a loopback device. Opening builds the device, context and sources in that order and
 * yields a backend only if at least one source exists; a channel is an index into those sources. A
 * clip is attached to a channel first, then configured, played, paused or sought there. The
 * current context is shared state outside this object, so methods that call OpenAL select their
 * own context first. Channels playing the same clip share one buffer, which is freed after the
 * clip is gone.
 */
#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cassert>
#include <map>

namespace engine {
namespace {

// Our world is left-handed (+Z forward), OpenAL's right-handed (-Z forward): mirroring Z maps one
// onto the other and keeps +X on the right and +Y up.
void toAl(const Vec3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 8.0f;
// Keeps the reference distance positive: OpenAL refuses a negative one, and with 0 the ratio
// minDistance / distance would be 0 at any distance.
constexpr float kMinDistance = 0.001f;

} // namespace

// Owns every OpenAL object, so a failed open can return at any step and the destructor releases
// what exists so far. `sources` and `attached` run in parallel, both indexed by channel.
struct OpenAlBackend::State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    bool perSourceDistanceModel = false;
    bool spatializeControl = false;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    int sampleRate = 0;
    std::string description;
    std::vector<ALuint> sources;
    std::vector<std::shared_ptr<const AudioClip>> attached; // per channel: keeps buffers' clips alive
    // Weak keys leave a clip's lifetime to others. Ordering by owner keeps the map valid after a
    // clip expires, and a new clip at the same address is not mistaken for the old one.
    std::map<std::weak_ptr<const AudioClip>, ALuint, std::owner_less<>> buffers;

    void makeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }
    ALuint source(int channel) const {
        assert(channel >= 0 && std::size_t(channel) < sources.size());
        return sources[std::size_t(channel)];
    }
    /// Frees buffers whose clip is gone: no channel can still hold them (channels keep their clip).
    void dropUnusedBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->first.expired()) {
                alDeleteBuffers(1, &it->second);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Gives the clip's buffer, uploading the samples on first use; 0 means failure and nothing is
    // cached, so a later call tries again.
    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
        if (auto it = buffers.find(clip); it != buffers.end()) return it->second;
        dropUnusedBuffers();
        // OpenAL holds an error until it is read. Reading it here keeps an earlier failure from
        // being blamed on alGenBuffers.
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) return 0;
        const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        const auto& samples = clip->samples();
        // The size is in bytes: 1000 stereo frames are 2000 samples, so 4000 bytes.
        alBufferData(buffer, format, samples.data(), ALsizei(samples.size() * sizeof(std::int16_t)), clip->sampleRate());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers.emplace(clip, buffer);
        return buffer;
    }
    ~State() {
        // The order matters. Sources let go of their buffers first, because OpenAL will not delete
        // a buffer in use; the context stops being current before it is destroyed, and the device
        // closes last, once its context is gone. The context is null when opening failed early.
        if (context) {
            makeCurrent();
            for (ALuint s : sources) {
                alSourceStop(s);
                alSourcei(s, AL_BUFFER, 0);
            }
            if (!sources.empty()) alDeleteSources(ALsizei(sources.size()), sources.data());
            for (auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

// Gives null on failure, with the reason in `whyNot`; on success `whyNot` is left untouched.
std::unique_ptr<OpenAlBackend> OpenAlBackend::open(const Def& def, std::string& whyNot) {
    auto s = std::make_unique<State>();
    s->loopback = def.loopback;
    const int channels = std::max(1, def.channels);
    std::vector<ALCint> attributes;
    if (def.loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            whyNot = "OpenAL has no loopback device (ALC_SOFT_loopback missing)";
            return nullptr;
        }
        auto openLoopback =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        s->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!openLoopback || !s->renderSamples) {
            whyNot = "OpenAL's loopback functions are missing";
            return nullptr;
        }
        s->device = openLoopback(nullptr);
        if (!s->device) {
            whyNot = "the OpenAL loopback device cannot be opened";
            return nullptr;
        }
        // Out-of-range rates are moved to the nearest limit, so a request for 4000 Hz renders at
        // 8000. Callers must read the rate back from sampleRate().
        s->sampleRate = std::clamp(def.loopbackSampleRate, 8000, 192000);
        // Plain stereo panning without head-related filtering, so a render is predictable.
        attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_FREQUENCY,
                      s->sampleRate, ALC_HRTF_SOFT, ALC_FALSE};
        s->description = "OpenAL loopback";
    } else {
        s->device = alcOpenDevice(def.deviceName.empty() ? nullptr : def.deviceName.c_str());
        if (!s->device) {
            whyNot = def.deviceName.empty() ? "no default sound device opens"
                                            : "sound device '" + def.deviceName + "' does not open";
            return nullptr;
        }
        const ALCchar* name = alcGetString(s->device, ALC_DEVICE_SPECIFIER);
        s->description = std::string("OpenAL device '") + (name ? name : "?") + "'";
    }
    // The full count is requested for both mono and stereo, as any channel may get either kind of
    // clip. The final 0 ends the list for OpenAL.
    attributes.insert(attributes.end(), {ALC_MONO_SOURCES, channels, ALC_STEREO_SOURCES, channels, 0});
    s->context = alcCreateContext(s->device, attributes.data());
    if (!s->context) {
        whyNot = s->description + " refuses a context (unsupported output format?)";
        return nullptr;
    }
    s->makeCurrent();
    if (!def.loopback) {
        ALCint rate = 0;
        // The device chooses its own rate, so it is asked; 44100 is reported if it gives none.
        alcGetIntegerv(s->device, ALC_FREQUENCY, 1, &rate);
        s->sampleRate = rate > 0 ? rate : 44100;
    }
    // Sources get no velocity, so the Doppler shift would only ever be noise.
    alDopplerFactor(0.0f);
    s->perSourceDistanceModel = alIsExtensionPresent("AL_EXT_source_distance_model");
    s->spatializeControl = alIsExtensionPresent("AL_SOFT_source_spatialize");
    // Without the extension one model serves the whole context, so each 3D voice fades linearly
    // whatever its rolloff says.
    if (s->perSourceDistanceModel)
        alEnable(AL_SOURCE_DISTANCE_MODEL);
    else
        alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    // Clears errors left by the setup calls above, so the first check in the loop judges only
    // alGenSources.
    alGetError();
    // Sources are made one at a time so that a partial result is usable: if 32 are asked for and
    // the 21st fails, the pool has 20.
    for (int i = 0; i < channels; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break; // the driver's limit: pool with what we got
        s->sources.push_back(source);
    }
    if (s->sources.empty()) {
        whyNot = s->description + " gives no sources";
        return nullptr;
    }
    s->attached.resize(s->sources.size());
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(s)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<State> state) : s_(std::move(state)) {}
// Defined here because unique_ptr needs the complete State to delete it.
OpenAlBackend::~OpenAlBackend() = default;

const std::string& OpenAlBackend::description() const { return s_->description; }
int OpenAlBackend::channelCount() const { return int(s_->sources.size()); }
int OpenAlBackend::sampleRate() const { return s_->sampleRate; }

// Empties the channel before anything can fail, so false means it holds no clip and no buffer.
bool OpenAlBackend::attach(int channel, std::shared_ptr<const AudioClip> clip) {
    s_->makeCurrent();
    const ALuint source = s_->source(channel);
    // OpenAL refuses to change the buffer of a playing or paused source, so the stop must come
    // first.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    s_->attached[std::size_t(channel)].reset();
    if (!clip) return false;
    const ALuint buffer = s_->bufferFor(clip);
    if (buffer == 0) return false;
    alSourcei(source, AL_BUFFER, ALint(buffer));
    // Rewinding puts the source in the initial state, so until play() the channel reads as Initial
    // and not as Stopped, which would look like a sound that ended.
    alSourceRewind(source);
    // Holding the clip keeps its map key from expiring, so dropUnusedBuffers cannot pick a buffer
    // this channel uses.
    s_->attached[std::size_t(channel)] = std::move(clip);
    return true;
}

void OpenAlBackend::release(int channel) {
    s_->makeCurrent();
    const ALuint source = s_->source(channel);
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alSourceRewind(source);
    s_->attached[std::size_t(channel)].reset();
}

// Channels are reused, so each call sets everything that affects the voice's kind, 2D or 3D, and
// nothing audible carries over from the previous one.
void OpenAlBackend::configure(int channel, const VoiceSettings& v) {
    s_->makeCurrent();
    const ALuint source = s_->source(channel);
    alSourcef(source, AL_GAIN, std::max(0.0f, v.gain));
    alSourcef(source, AL_PITCH, std::clamp(v.pitch, kMinPitch, kMaxPitch));
    alSourcei(source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    // By default OpenAL leaves stereo clips unpositioned; a 3D voice is positioned whatever its clip.
    if (s_->spatializeControl) alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, v.spatial ? AL_TRUE : AL_FALSE);
    if (!v.spatial) {
        // Glued to the listener and never faded: a plain 2D sound.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        return;
    }
    const float reference = std::max(kMinDistance, v.minDistance);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcef(source, AL_REFERENCE_DISTANCE, reference);
    // The maximum never falls below the reference: minDistance 5 with maxDistance 2 gives 5 for
    // both.
    alSourcef(source, AL_MAX_DISTANCE, std::max(reference, v.maxDistance));
    alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    // With a rolloff factor of 1, the inverse model is reference / distance: reference 2 heard
    // from 8 gives 0.25. The linear one, from 2 to 10, gives 0.5 at distance 6. The clamped forms
    // keep full gain inside the reference distance and end the fade at the maximum.
    if (s_->perSourceDistanceModel)
        alSourcei(source, AL_DISTANCE_MODEL,
                  v.rolloff == AudioRolloff::Linear ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
    ALfloat p[3];
    toAl(v.position, p);
    alSourcefv(source, AL_POSITION, p);
}

// Meant for 3D voices only: a 2D channel is listener-relative, so a world position would be read
// as an offset from the listener.
void OpenAlBackend::setPosition(int channel, const Vec3& position) {
    s_->makeCurrent();
    ALfloat p[3];
    toAl(position, p);
    alSourcefv(s_->source(channel), AL_POSITION, p);
}

// Resumes a paused source where it was held; a source in any other state starts from the
// beginning.
void OpenAlBackend::play(int channel) {
    s_->makeCurrent();
    alSourcePlay(s_->source(channel));
}

void OpenAlBackend::pause(int channel) {
    s_->makeCurrent();
    alSourcePause(s_->source(channel));
}

ChannelState OpenAlBackend::state(int channel) const {
    s_->makeCurrent();
    // Preset so that a failed query reads as Stopped.
    ALint state = AL_STOPPED;
    alGetSourcei(s_->source(channel), AL_SOURCE_STATE, &state);
    switch (state) {
    case AL_INITIAL: return ChannelState::Initial;
    case AL_PLAYING: return ChannelState::Playing;
    case AL_PAUSED: return ChannelState::Paused;
    default: return ChannelState::Stopped;
    }
}

float OpenAlBackend::offset(int channel) const {
    s_->makeCurrent();
    ALfloat seconds = 0;
    alGetSourcef(s_->source(channel), AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlBackend::setOffset(int channel, float seconds) {
    const auto& clip = s_->attached[std::size_t(channel)];
    if (!clip) return;
    s_->makeCurrent();
    // OpenAL refuses an offset at or past the end; the last frame is the furthest one can seek.
    const float last = float(double(clip->frameCount() - 1) / clip->sampleRate());
    alSourcef(s_->source(channel), AL_SEC_OFFSET, std::clamp(seconds, 0.0f, last));
}

void OpenAlBackend::setListener(const Vec3& position, const Vec3& forward, const Vec3& up) {
    s_->makeCurrent();
    ALfloat p[3];
    toAl(position, p);
    // OpenAL takes the orientation as six floats, forward then up. Both are mirrored like
    // positions, or left and right would swap.
    ALfloat orientation[6];
    toAl(forward, orientation);
    toAl(up, orientation + 3);
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlBackend::setMasterGain(float gain) {
    s_->makeCurrent();
    alListenerf(AL_GAIN, std::max(0.0f, gain));
}

// The time is ignored because OpenAL moves playback itself. The call is used to free buffers of
// vanished clips, which would otherwise wait until another clip is uploaded.
void OpenAlBackend::advance(double) {
    s_->makeCurrent();
    s_->dropUnusedBuffers();
}

std::vector<std::int16_t> OpenAlBackend::render(int frames) {
    if (!s_->loopback || frames <= 0) return {};
    s_->makeCurrent();
    // Two samples per frame, matching the stereo 16-bit format requested in open; 441 frames need
    // 882 samples. Rendering also moves playback on by that many frames.
    std::vector<std::int16_t> out(std::size_t(frames) * 2);
    s_->renderSamples(s_->device, out.data(), frames);
    return out;
}

} // namespace engine
