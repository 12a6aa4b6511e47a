/*
 * Plays sounds for sources on a fixed pool of mixer channels. startVoice picks a slot, attaches
 * the clip to the channel of the same index and returns an id made of slot and generation; later
 * calls find the voice through that id and ignore it once the slot has been released. Once a
 * frame, update moves time on, places the listener, frees ended voices, lets the owners refresh
 * the rest and finally feeds the recorder. A pause of the whole service and a pause of a single
 * voice are kept apart, so lifting one does not lift the other.
 */
#include "engine/audio/AudioService.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/ContentLibrary.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/WavRecorder.h"
#include "engine/core/World.h"

namespace engine {

/// The mixer and the pool of voices on its channels (slot i plays on channel i).
class AudioService::Impl {
public:
    // busy decides whether the slot is in use. After a release the role, settings and start order
    // keep their old values until startVoice overwrites them, so check busy before reading them.
    struct Slot {
        std::uint32_t generation = 1; // bumped on every release, so old ids go stale
        bool busy = false;
        // Set by setVoicePaused only. A pause of the whole service leaves it false, which is how
        // setPaused knows which voices it may resume.
        bool userPaused = false;
        VoiceRole role = VoiceRole::Main;
        // Taken from a rising counter, so the smaller number is the older voice when one has to
        // give way.
        std::uint64_t startOrder = 0;
        // A handle rather than a pointer: once the source is gone it yields null, and update then
        // frees the slot.
        Handle<AudioSource> owner;
        VoiceSettings settings;
        std::shared_ptr<const AudioClip> clip;
    };

    std::unique_ptr<AudioBackend> backend;
    std::vector<Slot> slots;
    // In the order they were enabled, newest at the back.
    std::vector<Handle<AudioListener>> listeners;
    std::uint64_t nextStartOrder = 1;
    bool warnedFull = false;

    // Turns an id into its slot, or null when the voice is gone. An id for slot 3 with generation
    // 1 stops matching once the slot is released and its generation is 2, even if a new sound
    // already plays there.
    Slot* live(VoiceId id) {
        if (!id.valid() || id.slot >= slots.size()) return nullptr;
        Slot& s = slots[id.slot];
        return s.busy && s.generation == id.generation ? &s : nullptr;
    }
    // The non-const lookup changes nothing itself, so the const one can borrow it.
    const Slot* live(VoiceId id) const { return const_cast<Impl*>(this)->live(id); }
    // Works by address, so it must be given an element of slots and not a copy.
    int channelOf(const Slot& s) const { return int(&s - slots.data()); }

    void releaseSlot(Slot& s) {
        // The channel lets go first, while the slot still holds its clip and its index.
        backend->release(channelOf(s));
        s.busy = false;
        s.userPaused = false;
        s.owner.reset();
        s.clip.reset();
        // Skips 0 when the counter wraps, so 4294967295 is followed by 1 and no running voice has
        // generation 0.
        if (++s.generation == 0) s.generation = 1;
    }
    /// Played to its end (a held or paused voice is not finished).
    bool finished(const Slot& s) const {
        // A voice started while the service is paused is still Initial and one halted by the pause
        // is Paused, so neither counts as ended.
        return s.busy && !s.userPaused && backend->state(channelOf(s)) == ChannelState::Stopped;
    }

    /// A free slot, reclaiming ended voices first, else one taken over by the rules of VoiceRole.
    Slot* freeSlot() {
        for (Slot& s : slots)
            if (!s.busy) return &s;
        for (Slot& s : slots)
            if (finished(s)) {
                releaseSlot(s);
                return &s;
            }
        // The oldest one-shot goes first, even if a main voice is older: with a main voice started
        // as 4 and one-shots as 7 and 9, number 7 is taken. Next comes the oldest main voice that
        // does not loop. Looping main voices are not taken, so the result can be null.
        Slot* victim = oldest([](const Slot& s) { return s.role == VoiceRole::OneShot; });
        if (!victim) victim = oldest([](const Slot& s) { return s.role == VoiceRole::Main && !s.settings.loop; });
        if (victim) releaseSlot(*victim);
        return victim;
    }
    template <class Pred>
    Slot* oldest(Pred pred) {
        Slot* best = nullptr;
        for (Slot& s : slots)
            if (s.busy && pred(s) && (!best || s.startOrder < best->startOrder)) best = &s;
        return best;
    }

    AudioListener* currentListener() {
        // Must run before the loop below, which dereferences the handles without testing them.
        std::erase_if(listeners, [](const Handle<AudioListener>& h) { return !h.alive(); });
        // Searches from the back, so the most recently enabled listener wins and one that is
        // inactive at the moment is passed over without losing its place.
        for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
            if ((*it)->isActiveAndEnabled()) return it->get();
        return nullptr;
    }
};

namespace {

// Reports in opened what is really in use, which may differ from what was asked: if OpenAL does
// not open, the reason is logged and the silent backend takes over with the same number of voices.
std::unique_ptr<AudioBackend> openBackend(const AudioOptions& options, World& world, AudioOutput& opened) {
    // At least one voice, even for a zero or negative setting.
    const int voices = std::max(1, options.maxVoices);
    if (options.output != AudioOutput::Silent) {
        OpenAlBackend::Def def;
        def.loopback = options.output == AudioOutput::Loopback;
        def.deviceName = options.deviceName;
        def.loopbackSampleRate = options.loopbackSampleRate;
        def.channels = voices;
        std::string whyNot;
        if (auto backend = OpenAlBackend::open(def, whyNot)) {
            opened = options.output;
            world.log().info("Audio: " + backend->description() + ", " + std::to_string(backend->channelCount()) +
                             " voices");
            return backend;
        }
        world.log().warning("Audio: " + whyNot + "; playing in silence");
    }
    opened = AudioOutput::Silent;
    // The requested rate is held to a usable range: 4000 becomes 8000.
    return std::make_unique<SilentAudioBackend>(voices, std::clamp(options.loopbackSampleRate, 8000, 192000));
}

} // namespace

AudioService::AudioService(World& world, ContentLibrary* library, const AudioOptions& options)
    : world_(world), library_(library), impl_(std::make_unique<Impl>()) {
    // The backend comes first because the rest depends on it: the slots are sized by the channels
    // it really has, and startRecording reads the chosen output and sample rate.
    impl_->backend = openBackend(options, world, output_);
    impl_->slots.resize(std::size_t(impl_->backend->channelCount()));
    impl_->backend->setListener(Vec3(0), axis::forward, axis::up);
    pauseListener_ = world.pauseChanged.connect([this](bool paused) { setPaused(paused); });
    if (!options.recordPath.empty()) startRecording(options.recordPath);
}

// Does not throw when the recorder cannot be made: the reason goes to recordError_ and the log,
// recorder_ stays null, and the service plays on without recording.
void AudioService::startRecording(const std::string& path) {
    if (output_ != AudioOutput::Loopback) {
        recordError_ = "audio is recorded from the OpenAL loopback device, and it is not in use (" +
                       impl_->backend->description() + ")";
    } else {
        try {
            recorder_ = std::make_unique<WavRecorder>(path, sampleRate());
        } catch (const std::exception& e) {
            recordError_ = e.what();
        }
    }
    if (recorder_)
        world_.log().info("Audio: recording the mix to " + path);
    else
        world_.log().error("Audio: no recording: " + recordError_);
}

void AudioService::finishRecording() {
    if (!recorder_) return;
    recorder_->close();
    if (recorder_->failed()) world_.log().error("Audio: the recording '" + recorder_->path() + "' could not be written whole");
}

void AudioService::record(double realSeconds) {
    if (!recorder_ || realSeconds <= 0) return;
    // Frames are whole but a frame time seldom is, so the fraction is carried over. At 44100 Hz,
    // steps of 0.016 s give 705.6 frames each: the first renders 705 and keeps 0.6, the second has
    // 706.2, renders 706 and keeps 0.2. Dropping the fraction would make the recording run short.
    recordCarry_ += realSeconds * sampleRate();
    const int frames = int(recordCarry_);
    if (frames <= 0) return;
    recordCarry_ -= frames;
    recorder_->write(impl_->backend->render(frames));
}

// Closes the recording first, then frees the channels while the backend still exists.
AudioService::~AudioService() {
    finishRecording();
    for (Impl::Slot& s : impl_->slots)
        if (s.busy) impl_->releaseSlot(s);
}

AudioOutput AudioService::output() const { return output_; }
bool AudioService::isSilent() const { return impl_->backend->isSilent(); }
const std::string& AudioService::outputDescription() const { return impl_->backend->description(); }
int AudioService::sampleRate() const { return impl_->backend->sampleRate(); }
int AudioService::voiceCapacity() const { return int(impl_->slots.size()); }

// Leaves out voices that have ended but that update has not freed yet, so the count is right
// between frames too.
int AudioService::activeVoiceCount() const {
    return int(std::count_if(impl_->slots.begin(), impl_->slots.end(),
                             [&](const Impl::Slot& s) { return s.busy && !impl_->finished(s); }));
}

void AudioService::setMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    impl_->backend->setMasterGain(masterVolume_);
}

void AudioService::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    for (Impl::Slot& s : impl_->slots) {
        // A voice paused on its own is left alone in both directions; it stays held when the
        // service resumes.
        if (!s.busy || s.userPaused) continue;
        const int channel = impl_->channelOf(s);
        const ChannelState state = impl_->backend->state(channel);
        if (paused && state == ChannelState::Playing) impl_->backend->pause(channel);
        // Initial covers voices that startVoice attached during the pause without playing them.
        // Stopped ones are left for update to free.
        if (!paused && (state == ChannelState::Paused || state == ChannelState::Initial)) impl_->backend->play(channel);
    }
}

std::shared_ptr<AudioClip> AudioService::loadClip(std::string_view resourcePath) {
    if (!library_)
        throw ContentError("audio clip '" + std::string(resourcePath) +
                           "' cannot be loaded: audio was installed without a content library");
    return library_->load<AudioClip>(AssetKind<AudioClip>::name, resourcePath);
}

// If loading one clip throws, the exception passes through and the clips loaded before it are not
// returned.
std::vector<std::shared_ptr<AudioClip>> AudioService::loadClipsInFolder(std::string_view folder) {
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (const std::string& path : clipPathsInFolder(folder)) clips.push_back(loadClip(path));
    return clips;
}

// Looks only at the folder itself, not at its subfolders, and returns paths without extension, as
// loadClip takes them.
std::vector<std::string> AudioService::clipPathsInFolder(std::string_view folder) const {
    if (!library_)
        throw ContentError("audio folder '" + std::string(folder) +
                           "' cannot be loaded: audio was installed without a content library");
    namespace fs = std::filesystem;
    std::string prefix(folder);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    const fs::path relative(prefix);
    // Compares whole path parts, so "Sounds/../Music" is refused although it would stay inside,
    // while a folder named "Sounds..old" passes.
    const bool escapes = relative.is_absolute() ||
                         std::any_of(relative.begin(), relative.end(), [](const fs::path& part) { return part == ".."; });
    if (escapes)
        throw ContentError("audio folder '" + std::string(folder) +
                           "' is not valid: use a relative folder inside assets/ like \"Sounds/Effects\"");
    const fs::path dir = fs::path(library_->assetRoot()) / relative;
    std::error_code ec;
    std::vector<std::string> names;
    // Errors go to ec instead of being thrown, so a folder that does not exist gives an empty
    // list.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (ext == ".wav" || ext == ".ogg") names.push_back(it->path().stem().string());
    }
    // Directory order is unspecified; sorting makes the result repeatable and puts equal names
    // side by side, which unique needs. Hit.wav and Hit.ogg both give "Hit" and are listed once.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (std::string& name : names) name = prefix.empty() ? name : prefix + "/" + name;
    return names;
}

std::vector<std::int16_t> AudioService::render(int frames) {
    if (output_ == AudioOutput::Device) {
        if (!warnedRender_) {
            warnedRender_ = true;
            world_.log().warning("Audio: render asked of a sound device, which mixes on its own; nothing rendered");
        }
        return {};
    }
    return impl_->backend->render(frames);
}

// The order of steps counts: time moves on before ended voices are looked for, so a silent voice
// that ends in this frame is freed in it.
void AudioService::update() {
    AudioBackend& backend = *impl_->backend;
    // Unscaled time, so the world's time scale does not speed up or slow down the simulated
    // playback.
    backend.advance(world_.clock().unscaledDeltaTime());

    if (AudioListener* listener = impl_->currentListener()) {
        const Transform& t = listener->transform();
        backend.setListener(t.position(), t.forward(), t.up());
    } else {
        backend.setListener(Vec3(0), axis::forward, axis::up);
    }

    // Collected once per source, so one with several voices is refreshed a single time, and only
    // after the walk over the slots is done.
    std::vector<AudioSource*> owners;
    for (Impl::Slot& s : impl_->slots) {
        if (!s.busy) continue;
        AudioSource* owner = s.owner.get();
        if (!owner || impl_->finished(s)) {
            impl_->releaseSlot(s); // ended, or its source is gone: the channel is free again
            continue;
        }
        if (std::find(owners.begin(), owners.end(), owner) == owners.end()) owners.push_back(owner);
    }
    for (AudioSource* owner : owners) owner->refreshVoices();
    // After every voice took this frame's changes, so the recording hears the frame as it is.
    record(world_.clock().unscaledDeltaTime());
}

// Returns an empty id when nothing was started: no clip, no slot to be had, or a clip the mixer
// refuses.
VoiceId AudioService::startVoice(AudioSource& owner, std::shared_ptr<const AudioClip> clip,
                                 const VoiceSettings& settings, VoiceRole role) {
    if (!clip) return {};
    Impl::Slot* slot = impl_->freeSlot();
    if (!slot) {
        if (!impl_->warnedFull) {
            impl_->warnedFull = true;
            world_.log().warning("Audio: all " + std::to_string(voiceCapacity()) +
                                 " voices hold looping sounds; '" + clip->name() + "' not played");
        }
        return {};
    }
    const int channel = impl_->channelOf(*slot);
    // The slot is not yet marked busy, so returning here leaves it free. A voice that freeSlot
    // ended to make room is not brought back.
    if (!impl_->backend->attach(channel, clip)) {
        world_.log().warning("Audio: the mixer cannot take clip '" + clip->name() + "'; not played");
        return {};
    }
    slot->busy = true;
    slot->userPaused = false;
    slot->role = role;
    slot->startOrder = impl_->nextStartOrder++;
    slot->owner = Handle<AudioSource>(owner);
    slot->settings = settings;
    slot->clip = std::move(clip);
    impl_->backend->configure(channel, settings);
    // During a service pause the voice stays attached but Initial, and setPaused(false) starts it.
    if (!paused_) impl_->backend->play(channel);
    return VoiceId{std::uint32_t(channel), slot->generation};
}

// Only a pause of the voice itself reads as Paused; one halted by the service pause still reads as
// Playing.
VoiceState AudioService::voiceState(VoiceId voice) const {
    const Impl::Slot* s = impl_->live(voice);
    if (!s) return VoiceState::Stopped;
    if (s->userPaused) return VoiceState::Paused;
    return impl_->finished(*s) ? VoiceState::Stopped : VoiceState::Playing;
}

const AudioClip* AudioService::voiceClip(VoiceId voice) const {
    const Impl::Slot* s = impl_->live(voice);
    return s ? s->clip.get() : nullptr;
}

void AudioService::setVoicePaused(VoiceId voice, bool paused) {
    Impl::Slot* s = impl_->live(voice);
    if (!s || s->userPaused == paused) return;
    const int channel = impl_->channelOf(*s);
    const ChannelState state = impl_->backend->state(channel);
    if (state == ChannelState::Stopped) return; // already ended: nothing to hold or resume
    // Noted even while the service is paused: resuming then only clears the flag, and the voice
    // sounds once setPaused(false) reaches it.
    s->userPaused = paused;
    if (paused)
        impl_->backend->pause(channel);
    else if (!paused_)
        impl_->backend->play(channel);
}

void AudioService::stopVoice(VoiceId voice) {
    if (Impl::Slot* s = impl_->live(voice)) impl_->releaseSlot(*s);
}

void AudioService::configureVoice(VoiceId voice, const VoiceSettings& settings) {
    Impl::Slot* s = impl_->live(voice);
    if (!s || s->settings == settings) return;
    // Takes the old settings with the new position; if that equals the new settings, nothing but
    // the position changed. A voice that only moved gets the short call, one whose loop flag
    // changed as well gets the full configure.
    VoiceSettings moved = s->settings;
    moved.position = settings.position;
    if (moved == settings)
        impl_->backend->setPosition(impl_->channelOf(*s), settings.position); // the common case: it moved
    else
        impl_->backend->configure(impl_->channelOf(*s), settings);
    // Kept up to date for the next comparison and for freeSlot, which reads the loop flag from
    // here.
    s->settings = settings;
}

// Zero stands for a stale id, an ended voice and a voice at its very start alike; voiceState tells
// them apart.
float AudioService::voiceTime(VoiceId voice) const {
    const Impl::Slot* s = impl_->live(voice);
    return s && !impl_->finished(*s) ? impl_->backend->offset(impl_->channelOf(*s)) : 0.0f;
}

void AudioService::setVoiceTime(VoiceId voice, float seconds) {
    if (Impl::Slot* s = impl_->live(voice)) impl_->backend->setOffset(impl_->channelOf(*s), seconds);
}

void AudioService::addListener(AudioListener& listener) {
    impl_->currentListener(); // drops dead entries
    const Handle<AudioListener> h(listener);
    // Removes an earlier entry of the same listener, so enabling it again moves it to the back,
    // where currentListener looks first.
    std::erase(impl_->listeners, h);
    // Asked before the new listener is added, or it could count itself as the other one.
    const bool another = std::any_of(impl_->listeners.begin(), impl_->listeners.end(),
                                     [](const Handle<AudioListener>& l) { return l->isActiveAndEnabled(); });
    if (another)
        world_.log().warning("Audio: more than one AudioListener is enabled; '" + listener.gameObject().hierarchyPath() +
                             "' is used");
    impl_->listeners.push_back(h);
}

void AudioService::removeListener(AudioListener& listener) {
    // The next update falls back to the newest remaining active listener, or to the origin if
    // there is none.
    std::erase(impl_->listeners, Handle<AudioListener>(listener));
}

} // namespace engine
