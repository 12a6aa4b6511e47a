#include "game/core/GameSound.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "game/core/KVBehaviour.h"
#include "kitbase/core/KVManager.h"
#include "kitbase/sound/SoundManager.h"

namespace Kelvora {

Kitbase::SoundManager* GameSound::manager() {
    Kitbase::KVManager* root = KVBehaviour::kvManager();
    return root ? root->soundManager.get() : nullptr;
}

void GameSound::Play(const std::string& clip, float volume) {
    if (clip.empty()) return;
    if (Kitbase::SoundManager* sound = manager()) sound->PlayEffect(clip, volume);
}

namespace {

engine::AudioSource* playFollowing(const std::string& clip, engine::GameObject& source, float volume, bool loop) {
    Kitbase::SoundManager* sound = GameSound::manager();
    if (clip.empty() || !sound) return nullptr;
    // The caller key names the object: its sources live under it and die with it, and an address is
    // only reused after the object, and with it its sources' entries, is gone.
    const std::string key = "@" + std::to_string(reinterpret_cast<std::uintptr_t>(&source));
    return sound->PlayEffect(clip, volume, 1.0f, &source, GameSound::kUnitSoundReach, loop, key);
}

} // namespace

void GameSound::PlayAt(const std::string& clip, engine::GameObject& source, float volume) {
    playFollowing(clip, source, volume, false);
}

engine::AudioSource* GameSound::PlayLoopAt(const std::string& clip, engine::GameObject& source, float volume) {
    return playFollowing(clip, source, volume, true);
}

} // namespace Kelvora
