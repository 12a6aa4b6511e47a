/*
 * Turns drags into the avatar's yaw and pitch, casts a ray from the camera on each physics step to
 * find a ground point, and drops hero copies at the last point found. The ray's result is kept in
 * `_pointer` and `canSpawn`; SpawnHero uses the point as it stands and does not test `canSpawn`
 * itself. `heroes` shrinks through RemoveHero, while `deployedHeroes` keeps its entries until
 * InitCharacter clears it. Killing and teleporting the heroes are spread over time with delayed
 * callbacks.
 */
#include "game/player/Player.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/PanRecognizer.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/core/Game.h"
#include "game/core/GameSound.h"
#include "game/player/Cam.h"
#include "game/player/Character.h"
#include "game/screens/MenuGame.h"
#include "game/screens/TutorialManager.h"
#include "game/units/Hero.h"
#include "game/world/Map.h"
#include "game/world/Step.h"

namespace Kelvora {

using engine::GameObject;
using engine::Vec3;

ENGINE_DEFINE_COMPONENT(Player, KVBehaviour, "Player") {
    fields.creationOrder(KVBehaviour::kServiceCreationOrder)
        .field("heroesMax", &Player::heroesMax)
        .field("playerCamera", &Player::playerCamera)
        .field("colorON", &Player::colorON)
        .field("colorOFF", &Player::colorOFF)
        .field("layerGround", &Player::layerGround)
        .field("sphereGuizmo", &Player::sphereGuizmo)
        .field("rayIgnoreChara", &Player::rayIgnoreChara)
        .check([](const Player& p) -> std::string {
            // No hero could ever be deployed: every attempt would end only by the enemies' hand.
            if (p.heroesMax < 1) return "needs heroesMax of 1 or more, got " + std::to_string(p.heroesMax);
            return {};
        });
}

void Player::onCreate() {
    KVBehaviour::onCreate();
    setPlayer(this);
    _character = gameObject().getComponentInChildren<Kelvora::Character>(true);
    // The authored local position is remembered because InitCharacter puts the rig back to it.
    if (GameObject* rig = playerCamera.get()) _initialCameraPosition = rig->transform().localPosition();
}

void Player::onStart() {
    auto& pan = gameObject().addComponent<engine::PanRecognizer>();
    pan.startThreshold = 0.0f;
    _pan = &pan;
    // The callback captures `this`, so the connection is kept and cut in onDestroy.
    _panListener = pan.panned.connect([this](const engine::PanReport& r) { OnPan(r); });
    if (auto* input = world().services().find<engine::InputService>()) input->setTouchDisplayVisible(false);
}

void Player::onDestroy() {
    _panListener.disconnect();
    KVBehaviour::onDestroy();
}

// Began and Ended are followed even while control is off, so a finger already held down goes on
// turning the avatar once control returns.
void Player::OnPan(const engine::PanReport& report) {
    const Game* g = game();
    if (!g || g->state() != Game::States::Playing) return;
    switch (report.state) {
    case engine::PanState::Began:
        _panDown = true;
        if (TutorialManager* tutorial = TutorialManager::Instance.get(); tutorial && tutorial->isActive) tutorial->StopTutorial();
        break;
    case engine::PanState::Executing:
        if (_panDown && _isControllable) ApplyDrag(report.delta);
        break;
    case engine::PanState::Ended:
        _panDown = false;
        break;
    }
}

// Brings the angle into [0, 360) with a single wrap, enough for inputs from -360 up to just below
// 720, then clamps the upper and lower halves of the circle separately.
float Player::ClampAngle(float angle, float from, float to) {
    if (angle < 0.0f) angle += 360.0f;
    // A fast flick from the upper limit can carry the pitch past 360 in one report; wrapping it keeps
    // the clamp from letting it through as a steep downward look.
    if (angle >= 360.0f) angle -= 360.0f;
    // Angles above 180 are upward pitches: with `from` at -40 the floor is 320, so 310 becomes 320
    // and 350 stays.
    if (angle > 180.0f) return std::max(angle, from + 360.0f);
    return std::min(angle, to);
}

void Player::ApplyDrag(engine::Vec2 delta) {
    Kelvora::Character* avatar = _character.get();
    if (!avatar) return;
    const auto* screen = world().services().find<engine::Screen>();
    // Both axes are scaled by the height, so a drag of the same length in pixels is converted
    // alike for yaw and pitch.
    const float height = screen ? float(screen->height) : float(kReferenceScreenHeight);
    Vec3 e = avatar->transform().localEulerAngles();
    // Pitch grows downward while drag y grows upward, hence the minus: an upward drag from level
    // goes below 0 and is wrapped to just under 360 by the clamp.
    e.x += DragDegrees(-delta.y, height);
    e.x = ClampAngle(e.x, -40.0f, 40.0f);
    e.y += DragDegrees(delta.x, height);
    avatar->transform().setLocalEulerAngles(e);
}

void Player::onFixedUpdate() { UpdateAim(); }

void Player::UpdateAim() {
    Cam* c = cam();
    engine::Camera* camera = c ? c->kvCamera.get() : nullptr;
    auto* physics = world().services().find<engine::PhysicsWorld>();
    GameObject* marker = sphereGuizmo.get();
    // With no camera or physics there is nothing to aim with: deployment is switched off and
    // `_pointer` keeps its last value.
    if (!camera || !physics) {
        canSpawn = false;
        if (marker) marker->setActive(false);
        return;
    }
    const engine::Transform& eye = camera->transform();
    const auto hit = physics->raycast(eye.position(), eye.forward(), kAimDistance,
                                      rayIgnoreChara ? layerGround : engine::kDefaultLayers);
    canSpawn = hit.has_value();
    if (hit) {
        GameObject* hitObject = hit->gameObject.get();
        // The mask may let other layers through, so the layer is checked again: a hit on anything
        // but ground still moves `_pointer`, but leaves `canSpawn` false and the marker hidden.
        canSpawn = hitObject && hitObject->layer() == Layers::kGround;
        _pointer = hit->point;
        if (marker) marker->transform().setPosition(hit->point + Vec3(0.0f, 0.01f, 0.0f));
    }
    if (marker) marker->setActive(canSpawn);
}

// A `revertTime` of 0 or less makes a lasting change. A positive one later sets the opposite of
// `control`, not the value held before the call: SetControl(false, 2) gives control after 2 s even
// if it was already off.
void Player::SetControl(bool control, float revertTime) {
    _isControllable = control;
    if (revertTime > 0.0f) InvokeCallback(revertTime, [this, control] { _isControllable = !control; });
}

void Player::InitCharacter() {
    Game* g = game();
    Map* map = g ? g->map() : nullptr;
    Step* step = map ? map->currentStep.get() : nullptr;
    Kelvora::Character* avatar = _character.get();
    // Only the placement needs a step with a start position; the resets below run without one.
    if (avatar && step && step->startPos) {
        const engine::Transform& start = step->startPos->transform();
        avatar->transform().setPosition(start.position());
        avatar->transform().setLocalEulerAngles(start.localEulerAngles());
    }
    if (avatar) {
        if (auto* a = avatar->animator()) a->rebind();
        avatar->ClearSuitcase();
    }
    deployedHeroes.clear();
    if (GameObject* rig = playerCamera.get()) rig->transform().setLocalPosition(_initialCameraPosition);
}

void Player::SpawnHero(const Hero& heroTemplate) {
    Kelvora::Character* avatar = _character.get();
    Game* g = game();
    Map* map = g ? g->map() : nullptr;
    if (avatar)
        if (auto* a = avatar->animator()) a->setTrigger("Pointing");
    const GameObject& proto = heroTemplate.gameObject();
    GameObject& copy = world().instantiate(proto, _pointer, proto.transform().localRotation(), map ? &map->gameObject() : nullptr);
    Hero* hero = copy.getComponent<Hero>();
    if (!hero) return;
    GameSound::PlayAt(hero->sfxDrop, copy);
    Vec3 e = copy.transform().localEulerAngles();
    // Only the yaw is taken from the avatar, so the hero faces the same way without inheriting the
    // aiming pitch.
    if (avatar) e.y = avatar->transform().localEulerAngles().y;
    copy.transform().setLocalEulerAngles(e);
    hero->InvokeCallback(hero->activationTime, [hero] { hero->Activate(); });
    heroes.emplace_back(hero);
    deployedHeroes.emplace_back(hero);
    if (map) map->RefreshEnemyTargets();
    if (heroes.size() >= 2) canSpawn = false;
    if (MenuGame* menu = g ? g->menuGame.get() : nullptr) menu->SpawnUIHero(*hero);
}

void Player::RemoveHero(const Hero& hero) {
    // Entries are matched by object, so a handle whose hero no longer exists is not removed here;
    // KillAllHeroes drops those when they reach the front.
    std::erase_if(heroes, [&](const engine::Handle<Hero>& h) { return h.get() == &hero; });
}

// Kills the front hero and calls itself again 0.1 s later until the list is empty. It advances
// only if a dying hero leaves `heroes`: three heroes removed as they die go at 0, 0.1 and 0.2 s,
// and the call at 0.3 s ends the chain.
void Player::KillAllHeroes() {
    // Heroes destroyed with a previous map leave without a death; the chain goes on.
    while (!heroes.empty() && !heroes.front()) heroes.erase(heroes.begin());
    if (heroes.empty()) return;
    heroes.front()->Die();
    InvokeCallback(0.1f, [this] { KillAllHeroes(); });
}

void Player::TeleportAllHeroes() {
    Kelvora::Character* avatar = _character.get();
    if (!avatar) return;
    // Every landing point is fixed now, from the avatar as it stands after its jump: the player gets
    // control back at once, and turning the view must not pull the later heroes into a line.
    const Vec3 forward = avatar->transform().forward();
    const Vec3 ahead = avatar->transform().position() + 5.0f * forward;
    const std::size_t n = heroes.size();
    for (std::size_t i = 0; i < n; ++i) {
        engine::Handle<Hero> hero = heroes[i];
        // Centres the row on `ahead` along the world's right axis: three heroes get offsets -1, 0
        // and 1, two get -0.5 and 0.5.
        const Vec3 landing = ahead + (float(i) - float(n - 1) * 0.5f) * engine::axis::right;
        InvokeCallback(0.1f * float(i), [hero, landing, forward] {
            if (Hero* h = hero.get()) h->TeleportHero(landing, forward);
        });
    }
}

} // namespace Kelvora
