#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class Material;
}

namespace Kelvora {

class Map;
class MenuGame;
class MenuHome;
class MenuLose;
class MenuWin;

/// The flow of play: which screen is up, which map is loaded, whether an attempt is being played,
/// won or lost. Every transition goes through `setState`, which raises `onStateChange` and then runs
/// the new state's actions (a fresh map on the way home, framework notifications, the level advance
/// after a win or a second loss in a row, the matching screen).
class Game : public KVBehaviour {
    ENGINE_COMPONENT(Game)
public:
    enum class States : std::int32_t { None = 0, Home = 1, Playing = 2, Lose = 3, Win = 4 };

    static inline engine::Handle<Game> instance;

    /// Raised by the progress store after every change of money.
    engine::Event<> onMoneyChange;

    engine::Handle<MenuHome> menuHome;
    engine::Handle<MenuGame> menuGame;
    engine::Handle<MenuLose> menuLose;
    engine::Handle<MenuWin> menuWin;
    bool previousLose = false;
    bool isTrainingMode = false;
    int enemyLevelUpEveryLevelNumber = 3;
    std::shared_ptr<engine::Material> defaultSkyboxMaterial, trainingSkyboxMaterial;
    engine::Color defaultFogColor = engine::Color::hex(0xcfe8ff), trainingFogColor = engine::Color::hex(0xf0b8e0);
    std::shared_ptr<engine::Material> buildingMaterial;
    engine::Color defaultBuildingColor = engine::Color::hex(0xf2efe6), trainingBuildingColor = engine::Color::hex(0xd9c2f5);
    /// Training's fog starts and ends this near the camera (world units), so its colour fills the
    /// fight's distance; out of training the scene's own distances come back.
    float trainingFogStart = 10.0f, trainingFogEnd = 80.0f;

    States state() const { return _state; }
    /// Writing the current state again does nothing.
    void setState(States value);
    engine::Event<States>& onStateChange() { return _onStateChange; }
    Map* map() const { return _map.get(); }
    void setMap(Map* m);

    /// Only while playing.
    void Win();
    /// Only while playing: stops the step's enemies, removes the heroes, then loses.
    void Lose();
    /// Replaces the loaded map with the catalogue's next one.
    void Reset();
    /// The training look (sky, fog colour and distances, the ambient light from the sky, the buildings'
    /// colour) or the usual one.
    void SetSkybox(bool isTraining);

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void HideAllScreens();
    States _state = States::None;
    engine::Event<States> _onStateChange;
    engine::Handle<Map> _map;
    engine::Connection _ownListener;
    /// The scene's own fog distances, read at the first SetSkybox (before training ever changed them).
    float _defaultFogStart = 0.0f, _defaultFogEnd = 0.0f;
    bool _defaultFogKnown = false;
};

} // namespace Kelvora
