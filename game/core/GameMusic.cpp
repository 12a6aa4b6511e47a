/*
 * Maps each game state to a music track, or to silence plus a sting, through one handler that the
 * game's state event calls on later changes and that start-up calls once by hand for the state
 * already in force.
 */
#include "game/core/GameMusic.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "game/core/GameSound.h"
#include "kitbase/sound/SoundManager.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(GameMusic, KVBehaviour, "GameMusic") {
    fields.field("musicHome", &GameMusic::musicHome)
        .field("musicFight", &GameMusic::musicFight)
        .field("musicVolume", &GameMusic::musicVolume)
        .field("sfxWin", &GameMusic::sfxWin)
        .field("sfxLose", &GameMusic::sfxLose);
}

void GameMusic::onStart() {
    Game* g = game();
    if (!g) {
        // Without a game there is no state to follow, so the component stays idle after one
        // warning.
        world().log().warning("[GameMusic] no game in the scene: no music");
        return;
    }
    _stateListener = g->onStateChange().connect([this](Game::States s) { OnState(s); });
    // The game may have gone home before this component's first frame.
    OnState(g->state());
}

void GameMusic::OnState(Game::States state) {
    Kitbase::SoundManager* sound = GameSound::manager();
    if (!sound) return;
    switch (state) {
    case Game::States::Home:
        // An empty track name leaves whatever is playing untouched: the music is stopped only in
        // the win and lose cases.
        if (!musicHome.empty()) sound->PlayMusic(musicHome, musicVolume);
        break;
    case Game::States::Playing:
        if (!musicFight.empty()) sound->PlayMusic(musicFight, musicVolume);
        break;
    case Game::States::Win:
        sound->StopMusic();
        GameSound::Play(sfxWin);
        break;
    case Game::States::Lose:
        sound->StopMusic();
        GameSound::Play(sfxLose);
        break;
    case Game::States::None: break;
    }
}

} // namespace Kelvora
