#pragma once
#include <string>

#include "engine/core/Event.h"
#include "game/core/Game.h"
#include "game/core/KVBehaviour.h"

namespace Kelvora {

/// The game's music and stings, following the game's state: the home track on the home screen, the
/// fight track while an attempt is played, and on a win or a loss the track stops for the win or lose
/// sting. Lives on the game's object in the main scene; its clips are content.
class GameMusic : public KVBehaviour {
    ENGINE_COMPONENT(GameMusic)
public:
    std::string musicHome = "Home";
    std::string musicFight = "Game";
    float musicVolume = 0.5f;
    std::string sfxWin = "WinJingle";
    std::string sfxLose = "LoseJingle";

protected:
    void onStart() override;

private:
    void OnState(Game::States state);

    engine::Connection _stateListener;
};

} // namespace Kelvora
