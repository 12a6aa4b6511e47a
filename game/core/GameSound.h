#pragma once
#include <string>

namespace engine {
class AudioSource;
class GameObject;
} // namespace engine
namespace Kelvora::Kitbase {
class SoundManager;
}

namespace Kelvora {

/// How the game's components reach the framework's sound manager. Templates name the clips they play
/// (fields like `sfxHit`); an empty name plays nothing, and so does a world without a sound manager
/// (tests, tools). A name the sound folders lack is the manager's to report.
class GameSound {
public:
    /// Distance at which a unit's sound has faded out: the far end of an arena seen from the camera,
    /// which rides behind the commander, with some room.
    static constexpr float kUnitSoundReach = 45.0f;
    /// Volume of the game's effects: a busy step plays a dozen at once, and under the music at 0.5 they
    /// would otherwise drive the mix into its limiter.
    static constexpr float kEffectVolume = 0.7f;

    /// The framework's sound manager, or null.
    static Kitbase::SoundManager* manager();
    /// A plain (2D) effect: screens, stings, coins, the commander.
    static void Play(const std::string& clip, float volume = kEffectVolume);
    /// A positional effect that follows `source` (a unit, a power's copy) and goes with it. Each object
    /// has its own sources, so two units striking at once are both heard.
    static void PlayAt(const std::string& clip, engine::GameObject& source, float volume = kEffectVolume);
    /// `clip` looping, following `source`, until the returned source is stopped (or `source` hidden or
    /// destroyed). Null when nothing plays.
    static engine::AudioSource* PlayLoopAt(const std::string& clip, engine::GameObject& source,
                                           float volume = kEffectVolume);
};

} // namespace Kelvora
