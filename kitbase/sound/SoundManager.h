#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "kitbase/core/BaseManager.h"

namespace engine {
class AudioSource;
class GameObject;
} // namespace engine

namespace Kelvora::Kitbase {

class SoundElement;
class SoundResourcesManager;

/// The framework's one way to play sound: effects by clip name through reusable sources (one per
/// effect name + caller key), a restart limit per play key, positional effects that follow a moving
/// object, and one looping music track. Nothing is heard while the configuration's flag or the
/// player's setting (KVDataManager, "SOUNDEFFECT" / "SOUNDMUSIC") is off. Registers itself as the
/// framework root's `soundManager` when created and loads every clip of "Sounds/Effects" and
/// "Sounds/Musics" (SoundResourcesManager, on a child object).
///
/// Every press of a UI button plays `sfxButtonTap` (when set), so screens need no code for their taps.
/// Names the content asks for but the folders lack are logged once each and play nothing. Main thread
/// only.
class SoundManager : public BaseManager {
    ENGINE_COMPONENT(SoundManager)
public:
    /// The options of one effect play.
    struct SoundEffectSetup {
        float delta = 0.03f; ///< minimum seconds between two starts under the same play key
        std::string key;     ///< appended to the effect name to form the play key
        float volume = 1.0f; ///< 0..1
        float pitch = 1.0f;
        bool loop = false; ///< loop the clip as the source's main sound instead of playing it once
        /// Followed as a positional sound: the source moves under it and is destroyed with it.
        engine::GameObject* spacialParent = nullptr;
        float spacialMaxDistance = 10.0f; ///< where the positional sound has faded out
    };

    static constexpr float DEFAULT_DELTA = 0.03f;

    engine::Handle<SoundElement> pfSoundElement; ///< authored: template of one reusable effect source
    std::string sfxButtonTap;                    ///< authored: effect of every UI button press ("" none)

    // Effects: each returns the source used, or null when nothing was played.
    engine::AudioSource* PlayEffect(const std::string& soundName, float volume, float pitch,
                                    engine::GameObject* spacialParent, float spacialMaxDistance, bool loop = false,
                                    const std::string& key = "", float delta = DEFAULT_DELTA);
    engine::AudioSource* PlayEffect(const std::string& soundName, float volume = 1.0f, const std::string& key = "",
                                    float delta = DEFAULT_DELTA);
    engine::AudioSource* PlayEffect(const std::string& soundName, float volume, float pitch,
                                    const std::string& key = "", float delta = DEFAULT_DELTA);
    engine::AudioSource* PlayEffect(const std::string& soundName, float volume, float pitch, bool loop,
                                    const std::string& key = "", float delta = DEFAULT_DELTA);
    /// Overloads taking a string literal as the third argument would otherwise pick the bool one.
    engine::AudioSource* PlayEffect(const std::string& soundName, float volume, float pitch, const char* key,
                                    float delta = DEFAULT_DELTA) {
        return PlayEffect(soundName, volume, pitch, std::string(key), delta);
    }
    engine::AudioSource* PlayEffect(const std::string& soundName, float volume, const char* key,
                                    float delta = DEFAULT_DELTA) {
        return PlayEffect(soundName, volume, std::string(key), delta);
    }

    /// Pause / resume a looping effect by its play key; names without a source are ignored.
    void PauseEffect(const std::string& soundName);
    void UnPauseEffect(const std::string& soundName);
    void StopEffect(const std::string& soundName);
    engine::AudioSource* GetEffectAudioSource(const std::string& soundName);
    /// The loaded clip of that name; null (and a log line) when there is none.
    std::shared_ptr<engine::AudioClip> GetEffectAudioClip(const std::string& soundName);
    std::shared_ptr<engine::AudioClip> GetMusicAudioClip(const std::string& soundName);
    /// Play keys with a live source (for tests and diagnostics).
    std::size_t EffectSourceCount() const { return _effects.size(); }
    /// How many times each effect and each track was started (plays that were dropped or switched off
    /// do not count), for tests and diagnostics.
    const std::map<std::string, int>& EffectPlays() const { return _effectPlays; }
    const std::map<std::string, int>& MusicPlays() const { return _musicPlays; }

    /// Starts `musicName` from its beginning on the one looping music source. While music may not play
    /// the track is only remembered, and starts when the player's music setting comes back on
    /// (CheckStartStopMusic).
    void PlayMusic(const std::string& musicName, float volume = 0.5f);
    void PauseMusic();
    /// Resumes the music only when music may play.
    void UnPauseMusic();
    /// Takes the clip off the music source, which silences it, and forgets the track.
    void StopMusic();
    engine::AudioSource* GetMusicAudiosource() const;
    /// Applies the player's music setting to the current music: resumes it when on, pauses it when off.
    void CheckStartStopMusic();

    /// Effects may play: the configuration's flag and the player's setting are both on.
    bool EffectsMayPlay() const;
    /// Music may play: the configuration's flag and the player's setting are both on.
    bool MusicMayPlay() const;

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    engine::AudioSource* _PlayEffect(const std::string& soundName, const SoundEffectSetup& setup);
    SoundElement* CreateElement(const std::string& soundName, const std::string& playKey);
    SoundElement* FindElement(const std::string& playKey) const;
    /// The source of a looping effect under `soundName`; null (logged when it exists but does not loop).
    engine::AudioSource* LoopingSource(const std::string& soundName);
    std::shared_ptr<engine::AudioClip> LoadedClip(const std::string& name, bool music) const;
    void PlaceElement(SoundElement& element, const SoundEffectSetup& setup);
    void EnsureMusicSource();
    void StartWantedMusic();
    double Now() const;

    engine::Handle<engine::AudioSource> _audioSourceMusics;
    std::map<std::string, engine::Handle<SoundElement>> _effects;
    engine::Handle<SoundResourcesManager> _rc;
    std::string _musicWanted; ///< the last track asked for (kept while music may not play)
    float _musicWantedVolume = 0.5f;
    std::set<std::string> _reportedMissing; ///< names already logged as not found
    std::map<std::string, int> _effectPlays, _musicPlays;
    engine::Connection _buttonTaps;
};

} // namespace Kelvora::Kitbase
