#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/core/GameConstants.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class GameObject;
class PanRecognizer;
struct PanReport;
} // namespace engine

namespace Kelvora {

class Character;
class Hero;

/// The player controller: drag anywhere to turn the avatar (and the camera it carries), a ray from
/// the camera's centre finds the ground point it looks at, and deployment buttons drop heroes there.
/// Holds the heroes on the field, brings them along from step to step, removes them all at the end.
class Player : public KVBehaviour {
    ENGINE_COMPONENT(Player)
public:
    static constexpr float kAimDistance = 50.0f;

    bool canSpawn = false;
    int heroesMax = 3;
    std::vector<engine::Handle<Hero>> heroes;         ///< alive on the field, deployment order
    std::vector<engine::Handle<Hero>> deployedHeroes; ///< every hero deployed on this map
    engine::Handle<engine::GameObject> playerCamera;  ///< the camera rig
    engine::Color colorON, colorOFF;                  ///< authored, unused
    engine::LayerMask layerGround = engine::layerBit(Layers::kGround); ///< layers the aiming ray may hit
    engine::Handle<engine::GameObject> sphereGuizmo;  ///< the ground marker
    bool rayIgnoreChara = true;

    const engine::Vec3& _pointerPos() const { return _pointer; }
    Kelvora::Character* Character() const { return _character.get(); }
    bool isControllable() const { return _isControllable; }
    bool panDown() const { return _panDown; }

    void InitCharacter();
    void SetControl(bool control, float revertTime);
    void EnableControl(bool enable) { _isControllable = enable; }
    /// Drops a copy of `heroTemplate` (a hero prototype) at the aimed ground point.
    void SpawnHero(const Hero& heroTemplate);
    /// Every hero on the field dies, one every 0.1 s, in deployment order.
    void KillAllHeroes();
    /// Brings the heroes 5 units ahead of the avatar, 1 unit apart, 0.1 s apart.
    void TeleportAllHeroes();
    /// Takes a dying hero off the field list.
    void RemoveHero(const Hero& hero);

    /// The drag rule: turns the avatar by the drag since the last report (pixels, y up positive).
    void ApplyDrag(engine::Vec2 delta);
    /// The pitch clamp of the aim: at most `to` degrees down and -`from` degrees up, in [0, 360).
    static float ClampAngle(float angle, float from, float to);
    /// One aiming ray against the world as it is now; what every physics step does.
    void UpdateAim();

protected:
    void onCreate() override;
    void onStart() override;
    void onFixedUpdate() override;
    void onDestroy() override;

private:
    void OnPan(const engine::PanReport& report);

    engine::Vec3 _initialCameraPosition{0.0f};
    engine::Vec3 _pointer{0.0f};
    engine::Handle<Kelvora::Character> _character;
    engine::Handle<engine::PanRecognizer> _pan;
    engine::Connection _panListener;
    bool _panDown = false;
    bool _isControllable = true;
};

} // namespace Kelvora
