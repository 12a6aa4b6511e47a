/*
 * Plays effects and music by name, from clips held by the SoundResourcesManager that onCreate
 * adds. An effect's play key leads through _effects to a reusable SoundElement, made on first play
 * and throttled by its time field. Elements can die with the objects they follow, so dead entries
 * are pruned on each play and also removed by the element's destroy action. Music shares one
 * source, made on demand; the wanted track is remembered even while music is off, so that
 * CheckStartStopMusic can start it later.
 */
#include "kitbase/sound/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiService.h"
#include "kitbase/core/KVManager.h"
#include "kitbase/sound/SoundElement.h"
#include "kitbase/sound/SoundResourcesManager.h"

namespace Kelvora::Kitbase {

ENGINE_DEFINE_COMPONENT(SoundManager, BaseManager, "SoundManager") {
    fields.field("pfSoundElement", &SoundManager::pfSoundElement).field("sfxButtonTap", &SoundManager::sfxButtonTap);
}

void SoundManager::onCreate() {
    if (KVManager* root = KVMANAGER.get()) root->soundManager = this;
    engine::GameObject& holder = world().createObject(SoundResourcesManager::staticType().name(), &gameObject());
    _rc = &holder.addComponent<SoundResourcesManager>();
    // One subscription to the service's shared click event gives buttons their tap sound; without
    // a UI service, or with an empty sfxButtonTap, taps are silent.
    if (auto* ui = world().services().find<engine::ui::UiService>())
        _buttonTaps = ui->buttonClicked.connect([this](engine::ui::Button&) {
            if (!sfxButtonTap.empty()) PlayEffect(sfxButtonTap);
        });
}

void SoundManager::onDestroy() {
    // Positional elements outlive the manager under the objects they follow; their destruction must
    // not reach back into a manager that is gone.
    for (auto& [key, element] : _effects)
        if (SoundElement* e = element.get()) e->onDestroyAction = nullptr;
    _effects.clear();
}

double SoundManager::Now() const {
    // Audio runs in real time. On the game clock, which stands still while the time scale is 0 (an
    // advert, a question dialog), one play would hold back every later start of its key until the
    // clock moved again: the second tap on a dialog would be silent.
    return world().clock().unscaledTimePrecise();
}

// With a root, both the config and the player's setting must agree; a missing config counts as
// consent. Without a root there is no setting to obey, so effects play.
bool SoundManager::EffectsMayPlay() const {
    const KVManager* root = KVMANAGER.get();
    if (!root) return true;
    return (!root->kvConfig || root->kvConfig->SoundEffect) && root->dataManager.GetSoundEffect();
}

bool SoundManager::MusicMayPlay() const {
    const KVManager* root = KVMANAGER.get();
    if (!root) return true;
    return (!root->kvConfig || root->kvConfig->SoundMusic) && root->dataManager.GetSoundMusic();
}

// --- Effects ---------------------------------------------------------------------------------------

engine::AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, float pitch,
                                              engine::GameObject* spacialParent, float spacialMaxDistance, bool loop,
                                              const std::string& key, float delta) {
    SoundEffectSetup setup;
    setup.volume = volume;
    setup.pitch = pitch;
    setup.spacialParent = spacialParent;
    setup.spacialMaxDistance = spacialMaxDistance;
    setup.loop = loop;
    setup.key = key;
    setup.delta = delta;
    return _PlayEffect(soundName, setup);
}

engine::AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, const std::string& key,
                                              float delta) {
    // The distance of 10 has no effect here: _PlayEffect applies it only together with a spatial
    // parent.
    return PlayEffect(soundName, volume, 1.0f, nullptr, 10.0f, false, key, delta);
}

engine::AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, float pitch,
                                              const std::string& key, float delta) {
    return PlayEffect(soundName, volume, pitch, nullptr, 10.0f, false, key, delta);
}

engine::AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, float pitch, bool loop,
                                              const std::string& key, float delta) {
    return PlayEffect(soundName, volume, pitch, nullptr, 10.0f, loop, key, delta);
}

// Returns null whenever nothing was started. A returned source belongs to its play key and is used
// again by the next play under it, which overwrites volume and pitch, so a caller should not treat
// it as its own.
engine::AudioSource* SoundManager::_PlayEffect(const std::string& soundName, const SoundEffectSetup& setup) {
    // Drops entries whose element or source is gone. Without this, FindElement could hand back an
    // element with no source, and the code below would write through a null pointer.
    std::erase_if(_effects, [](const auto& entry) {
        const SoundElement* e = entry.second.get();
        return !e || !e->audioSource;
    });
    if (!EffectsMayPlay()) return nullptr;
    const std::shared_ptr<engine::AudioClip> clip = LoadedClip(soundName, false);
    if (!clip) {
        // insert reports true only the first time, which limits the log to one line per name. The
        // prefix keeps an effect and a track of the same name apart.
        if (_reportedMissing.insert("effect:" + soundName).second)
            world().log().error("[SOUNDMANAGER] EFFECT NOT FOUND " + soundName);
        return nullptr;
    }
    // "hit" with the caller keys "A" and "B" gives "hitA" and "hitB": two elements, two sources
    // and two separate waiting times. Without a caller key, plays of "hit" share one.
    const std::string playKey = soundName + setup.key;
    SoundElement* element = FindElement(playKey);
    const double now = Now();
    if (element && now < element->time) return nullptr; // the same sound restarted too soon
    if (!element) element = CreateElement(soundName, playKey);
    if (!element) return nullptr;
    engine::AudioSource* source = element->audioSource.get();
    // With a delta of 0.25, a play at 5.0 sets 5.25: a call at 5.2 is refused and one at 5.25
    // plays. It is set before the hidden test below, so a call that ends silent there holds back
    // the key too.
    element->time = now + double(setup.delta);
    source->volume = setup.volume;
    source->pitch = setup.pitch;
    if (setup.spacialParent) PlaceElement(*element, setup);
    // A source under an object that is hidden now (a unit that died) stays silent with it.
    if (!source->isActiveAndEnabled()) return nullptr;
    // A loop needs its clip on the source itself, and the loop flag is what LoopingSource later
    // tests before pausing or resuming.
    if (setup.loop) {
        source->clip = clip;
        source->loop = true;
        source->play();
    } else {
        source->playOneShot(clip);
    }
    // Reached only by plays that started; refused and silent calls are not counted.
    ++_effectPlays[soundName];
    return source;
}

// An entry whose element has been destroyed gives null as well, the same answer as for a key that
// was not played.
SoundElement* SoundManager::FindElement(const std::string& playKey) const {
    const auto it = _effects.find(playKey);
    return it == _effects.end() ? nullptr : it->second.get();
}

SoundElement* SoundManager::CreateElement(const std::string& soundName, const std::string& playKey) {
    SoundElement* element = nullptr;
    if (const SoundElement* prototype = pfSoundElement.get()) {
        element = world().instantiate(prototype->gameObject(), &gameObject()).getComponent<SoundElement>();
    } else {
        // No template authored: a plain 2D source, so the game still sounds.
        engine::GameObject& object = world().createObject("", &gameObject());
        auto& source = object.addComponent<engine::AudioSource>();
        source.playOnEnable = false;
        element = &object.addComponent<SoundElement>();
        element->audioSource = &source;
    }
    if (!element || !element->audioSource) {
        if (_reportedMissing.insert("template").second)
            world().log().error("[SOUNDMANAGER] the sound element template has no SoundElement with its audioSource");
        return nullptr;
    }
    element->gameObject().setName("AudioSourceEffects-" + soundName);
    // Handles instead of raw pointers, because the element may be destroyed after the manager;
    // self then reads null and the action returns.
    const engine::Handle<SoundManager> self(this);
    const engine::Handle<SoundElement> mine(element);
    element->onDestroyAction = [self, mine, playKey] {
        // Only this element's own entry: the key may already hold a newer element.
        SoundManager* manager = self.get();
        if (!manager) return;
        const auto it = manager->_effects.find(playKey);
        // The second test covers a handle that already reads null while its element is being
        // destroyed, which would no longer compare equal to a live one.
        if (it != manager->_effects.end() && (it->second == mine || !it->second)) manager->_effects.erase(it);
    };
    _effects[playKey] = element;
    return element;
}

// Runs on each play that has a parent, so one key follows the latest parent: "step" played for one
// unit and then for another moves the same element across. Units that should sound at the same
// time need different caller keys.
void SoundManager::PlaceElement(SoundElement& element, const SoundEffectSetup& setup) {
    engine::Transform& t = element.transform();
    t.setParent(&setup.spacialParent->transform(), false);
    t.setLocalPosition(engine::Vec3(0.0f));
    engine::AudioSource& source = *element.audioSource;
    source.maxDistance = setup.spacialMaxDistance;
    source.spatial = true; // the fade over distance is the template's (its roll-off and minimum distance)
}

// The name is compared with the whole play key, so an effect started with a caller key is found
// only under both joined, such as "motorA" for "motor" and "A". GetEffectAudioSource looks up the
// same way.
engine::AudioSource* SoundManager::LoopingSource(const std::string& soundName) {
    const SoundElement* element = FindElement(soundName);
    if (!element) return nullptr; // never played: ignored without a word
    engine::AudioSource* source = element->audioSource.get();
    if (source && source->loop) return source;
    world().log().error("[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING " + soundName);
    return nullptr;
}

void SoundManager::PauseEffect(const std::string& soundName) {
    if (engine::AudioSource* source = LoopingSource(soundName)) source->pause();
}

void SoundManager::UnPauseEffect(const std::string& soundName) {
    if (engine::AudioSource* source = LoopingSource(soundName)) source->unPause();
}

// Unlike pausing, this accepts a source that does not loop, and it logs an error when the effect
// has no element.
void SoundManager::StopEffect(const std::string& soundName) {
    if (engine::AudioSource* source = GetEffectAudioSource(soundName)) source->stop();
}

engine::AudioSource* SoundManager::GetEffectAudioSource(const std::string& soundName) {
    const SoundElement* element = FindElement(soundName);
    if (element && element->audioSource) return element->audioSource.get();
    world().log().error("[SOUNDMANAGER] EFFECT NOT FOUND " + soundName);
    return nullptr;
}

// Logs nothing itself, so the play methods can report a missing name once while the two clip
// getters report it on each call. Before onCreate has made the holder, the answer is null.
std::shared_ptr<engine::AudioClip> SoundManager::LoadedClip(const std::string& name, bool music) const {
    if (!_rc) return nullptr;
    const auto& clips = music ? _rc->musics : _rc->effects;
    const auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
}

std::shared_ptr<engine::AudioClip> SoundManager::GetEffectAudioClip(const std::string& soundName) {
    auto clip = LoadedClip(soundName, false);
    if (!clip) world().log().error("[SOUNDMANAGER] EFFECT NOT FOUND " + soundName);
    return clip;
}

std::shared_ptr<engine::AudioClip> SoundManager::GetMusicAudioClip(const std::string& soundName) {
    auto clip = LoadedClip(soundName, true);
    if (!clip) world().log().error("[SOUNDMANAGER] MUSIC NOT FOUND " + soundName);
    return clip;
}

// --- Music -----------------------------------------------------------------------------------------

void SoundManager::EnsureMusicSource() {
    // Tests the handle, so a music source that was destroyed in the meantime is made anew.
    if (_audioSourceMusics) return;
    engine::GameObject& object = world().createObject("AudioSourceMusics", &gameObject());
    auto& source = object.addComponent<engine::AudioSource>();
    source.playOnEnable = false;
    source.loop = true;
    _audioSourceMusics = &source;
}

void SoundManager::PlayMusic(const std::string& musicName, float volume) {
    const std::shared_ptr<engine::AudioClip> clip = LoadedClip(musicName, true);
    // Remembered before the permission test: "menu" asked for while music is off starts nothing
    // now, but CheckStartStopMusic finds it when the setting comes on. An unknown name leaves the
    // earlier wish in place.
    if (clip) {
        _musicWanted = musicName;
        _musicWantedVolume = volume;
    }
    if (!MusicMayPlay()) return;
    EnsureMusicSource();
    if (!clip) {
        // The track playing (if any) keeps playing.
        if (_reportedMissing.insert("music:" + musicName).second)
            world().log().error("[SOUNDMANAGER] MUSIC NOT FOUND " + musicName);
        return;
    }
    engine::AudioSource& source = *_audioSourceMusics;
    source.clip = clip;
    source.volume = volume;
    source.loop = true;
    source.play();
    ++_musicPlays[musicName];
}

void SoundManager::StartWantedMusic() {
    if (_musicWanted.empty()) return;
    // A copy, because PlayMusic takes the name by reference and assigns it to _musicWanted;
    // passing the member would make it both source and target.
    const std::string name = _musicWanted;
    PlayMusic(name, _musicWantedVolume);
}

void SoundManager::PauseMusic() {
    if (engine::AudioSource* source = _audioSourceMusics.get()) source->pause();
}

void SoundManager::UnPauseMusic() {
    engine::AudioSource* source = _audioSourceMusics.get();
    // Asks for permission again, so a resume after a pause does not bring back music the player
    // has switched off in between.
    if (source && MusicMayPlay()) source->unPause();
}

void SoundManager::StopMusic() {
    // Forgetting the track is part of stopping: otherwise CheckStartStopMusic would find it still
    // wanted and start it again.
    _musicWanted.clear();
    if (engine::AudioSource* source = _audioSourceMusics.get()) {
        source->clip = nullptr;
        source->stop();
    }
}

engine::AudioSource* SoundManager::GetMusicAudiosource() const { return _audioSourceMusics.get(); }

void SoundManager::CheckStartStopMusic() {
    const KVManager* root = KVMANAGER.get();
    // Looks at the player's setting alone; when a track has to be started, PlayMusic tests the
    // config as well.
    const bool on = !root || root->dataManager.GetSoundMusic();
    engine::AudioSource* source = _audioSourceMusics.get();
    if (!on) {
        if (source) source->pause();
        return;
    }
    // A track asked for while the setting was off is not on the source yet: start it now.
    const bool behind = !source || !source->clip || source->clip->name() != _musicWanted;
    // With "menu" on the source and "battle" asked for while music was off, the names differ and
    // "battle" is started. If "menu" is still the wanted track, the source is merely resumed.
    if (behind && !_musicWanted.empty())
        StartWantedMusic();
    else if (source)
        source->unPause();
}

} // namespace Kelvora::Kitbase
