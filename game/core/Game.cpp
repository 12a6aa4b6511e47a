/*
 * Runs the game as a small state machine in which setState is the centre: it records the new
 * state, tells listeners, then reports to KVManager, moves the level on and swaps screens. Going
 * Home also rebuilds the map through Reset, and entering Playing makes the map's first step active
 * through a listener. Win and Lose are the guarded ways out of Playing. SetSkybox switches the
 * surroundings between normal and training looks.
 */
#include "game/core/Game.h"

#include "engine/assets/ContentLibrary.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/core/DataManager.h"
#include "game/core/ResourcesManager.h"
#include "game/player/Player.h"
#include "game/screens/MenuGame.h"
#include "game/screens/MenuHome.h"
#include "game/screens/MenuLose.h"
#include "game/screens/MenuWin.h"
#include "game/units/UnitCharacter.h"
#include "game/world/Map.h"
#include "game/world/Step.h"
#include "kitbase/core/KVManager.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(Game, KVBehaviour, "Game") {
    fields.creationOrder(KVBehaviour::kServiceCreationOrder)
        .field("menuHome", &Game::menuHome)
        .field("menuGame", &Game::menuGame)
        .field("menuLose", &Game::menuLose)
        .field("menuWin", &Game::menuWin)
        .field("enemyLevelUpEveryLevelNumber", &Game::enemyLevelUpEveryLevelNumber)
        .field("defaultSkyboxMaterial", &Game::defaultSkyboxMaterial)
        .field("trainingSkyboxMaterial", &Game::trainingSkyboxMaterial)
        .field("defaultFogColor", &Game::defaultFogColor)
        .field("trainingFogColor", &Game::trainingFogColor)
        .field("buildingMaterial", &Game::buildingMaterial)
        .field("defaultBuildingColor", &Game::defaultBuildingColor)
        .field("trainingBuildingColor", &Game::trainingBuildingColor)
        .field("trainingFogStart", &Game::trainingFogStart)
        .field("trainingFogEnd", &Game::trainingFogEnd);
}

void Game::onCreate() {
    KVBehaviour::onCreate();
    if (!instance) {
        instance = this;
    } else if (instance.get() != this) {
        // A second Game removes itself and returns before setGame, so the first one stays
        // registered.
        world().destroy(*this);
        return;
    }
    setGame(this);
}

void Game::onStart() {
    // This first call also records the fog range to restore later, so it has to come before
    // training fog is ever applied.
    SetSkybox(false);
    setState(States::Home);
    _ownListener = _onStateChange.connect([this](States s) {
        if (s == States::Playing)
            if (Map* m = map()) m->ActivateFirstStep();
    });
}

void Game::onDestroy() {
    // A duplicate being destroyed must not clear the handle to the surviving Game.
    if (instance.get() == this) instance.reset();
    KVBehaviour::onDestroy();
}

void Game::setMap(Map* m) { _map = m; }

void Game::HideAllScreens() {
    if (auto* s = menuHome.get()) s->Hide();
    if (auto* s = menuGame.get()) s->Hide();
    if (auto* s = menuLose.get()) s->Hide();
    if (auto* s = menuWin.get()) s->Hide();
}

void Game::setState(States value) {
    // Asking for the current state does nothing, so a repeated Home request does not rebuild the
    // map.
    if (value == _state) return;
    _state = value;
    // Listeners hear of the change before the switch below runs: the old screen has not been
    // hidden yet, and after a win the stored level is still the one just played.
    _onStateChange.invoke(value);
    Kitbase::KVManager* root = kvManager();
    DataManager* data = dataManager();
    switch (value) {
    case States::Home:
        HideAllScreens();
        if (auto* s = menuHome.get()) s->Display();
        // Any level change was already stored when the attempt ended, so it is in place before
        // Reset asks for a map.
        Reset();
        break;
    case States::Playing:
        if (root) root->OnGameStarted(data ? data->GetLevel() : DataManager::DEFAULT_LEVEL);
        HideAllScreens();
        if (auto* s = menuGame.get()) s->Display();
        break;
    case States::Lose:
        if (root) root->OnGameFinished(false, 0.0f);
        // Every second loss in a row moves the player on. Losing at level 4 keeps level 4 and sets
        // the flag; losing again stores level 5 and clears it.
        if (previousLose) {
            if (data) data->NextLevel();
            previousLose = false;
        } else {
            previousLose = true;
        }
        HideAllScreens();
        if (auto* s = menuLose.get()) s->Display();
        break;
    case States::Win:
        // A win breaks the run of losses, so the next loss counts as a first one.
        previousLose = false;
        if (ResourcesManager* r = resourcesManager()) r->setMapLast(nullptr);
        if (root) root->OnGameFinished(true, 0.0f);
        if (data) data->NextLevel();
        HideAllScreens();
        if (auto* s = menuWin.get()) s->Display();
        break;
    case States::None:
        break;
    }
}

void Game::Win() {
    // Once the state has left Playing, further calls are ignored, so one attempt cannot advance
    // the level twice.
    if (_state == States::Playing) setState(States::Win);
}

void Game::Lose() {
    if (_state != States::Playing) return;
    if (Map* m = map())
        if (Step* s = m->currentStep.get()) {
            // The loop walks a copy, so it stays valid if stopping a unit alters the step's list.
            // Handles that no longer point to a unit are skipped.
            const auto snapshot = s->enemies;
            for (const auto& e : snapshot)
                if (UnitCharacter* u = e.get()) u->Stop();
        }
    // The heroes are killed while the state is still Playing; listeners and the lose screen follow
    // afterwards.
    if (Player* p = player()) p->KillAllHeroes();
    setState(States::Lose);
}

void Game::Reset() {
    // The old map stays current until the new one exists: the new map's creation step removes the heroes
    // still on the field, and their death effects must go under the old map (freed with it at the end of
    // this frame), not at the scene root where nothing would ever remove them.
    if (Map* m = map()) world().destroy(m->gameObject());
    if (ResourcesManager* r = resourcesManager())
        if (Map* proto = r->GetMap()) {
            // The new map is placed under this object. If no prototype is found, this is skipped
            // and _map is left as it was.
            Map* fresh = world().instantiate(proto->gameObject(), &gameObject()).getComponent<Map>();
            _map = fresh;
        }
    if (auto* content = world().services().find<engine::ContentLibrary>()) content->unloadUnused();
    SetSkybox(false);
}

void Game::SetSkybox(bool isTraining) {
    if (auto* env = world().services().find<engine::RenderSettings>()) {
        env->skyMaterial = isTraining ? trainingSkyboxMaterial : defaultSkyboxMaterial;
        // The normal fog range is taken from the scene once. Reading it on later calls could pick
        // up the training range and make it the default.
        if (!_defaultFogKnown) {
            _defaultFogStart = env->fogStart;
            _defaultFogEnd = env->fogEnd;
            _defaultFogKnown = true;
        }
        env->fogColor = isTraining ? trainingFogColor : defaultFogColor;
        env->fogStart = isTraining ? trainingFogStart : _defaultFogStart;
        env->fogEnd = isTraining ? trainingFogEnd : _defaultFogEnd;
        // The ambient light is derived from the sky, so this must follow the change of
        // skyMaterial.
        env->recomputeAmbientFromSky();
    }
    // The building tint and the mode flag are set even when there are no render settings.
    if (buildingMaterial) buildingMaterial->setColor(isTraining ? trainingBuildingColor : defaultBuildingColor);
    isTrainingMode = isTraining;
}

} // namespace Kelvora
