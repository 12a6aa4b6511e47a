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

void GameSound::PlayAt(const std::string& clip, engine::GameObject& source, float volume) {
    if (clip.empty()) return;
    Kitbase::SoundManager* sound = manager();
    if (!sound) return;
    // The caller key names the object: its sources live under it and die with it, and an address is
    // only reused after the object, and with it its sources' entries, is gone.
    const std::string key = "@" + std::to_string(reinterpret_cast<std::uintptr_t>(&source));
    sound->PlayEffect(clip, volume, 1.0f, &source, kUnitSoundReach, false, key);
}

} // namespace Kelvora
