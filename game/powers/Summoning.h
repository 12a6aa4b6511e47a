#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/powers/Power.h"

namespace engine {
class GameObject;
}

namespace Kelvora {

/// Opens a portal at the player's aim point and calls fighting creatures out of it, one after
/// another, each living `duration` seconds and then shrinking away. The owner stands facing the aim
/// point until `endSummoning`, however many creatures are still to come. The power has no side of its
/// own and no level-dependent value: kept on purpose, the boss's copies summon at the player's aim point
/// too, and their creatures, like all creatures, fight the step's enemies.
///
/// Timeline: creature 1 at `summonDelay`, the next ones `delayPerSummon` apart (0 or less: all at
/// once), at least one whatever `nbSummons` says; the portal closes over 1 s after the last one.
/// The portal and the later creatures follow the aim while the power runs.
///
/// What leaves the world outlives the owner: a creature's departure is a delayed tween on the
/// creature, and the owner's death (which drops the calls still pending) closes the portal, so
/// neither a creature nor a portal stays on the map for good.
class Summoning : public Power {
    ENGINE_COMPONENT(Summoning)
public:
    float duration = 5.0f;     ///< lifetime of each creature (s)
    float summonDelay = 2.0f;  ///< from activation to the first creature (s)
    float endSummoning = 2.0f; ///< from activation to the end of the owner's casting (s)
    int nbSummons = 0;         ///< creatures to call, counted down on the copy; at least one is called
    engine::Handle<engine::GameObject> summonTemplate; ///< the creature
    float range = 0.0f;        ///< half-width of the square around the aim point creatures appear in
    bool tweening = false;     ///< creatures grow into view
    float delayPerSummon = 0.0f;
    engine::Handle<engine::GameObject> fxSpawn;   ///< effect at each creature's appearance; may be empty
    float fxSize = 1.0f;                          ///< uniform scale of that effect
    engine::Handle<engine::GameObject> fxPointer; ///< the portal; may be empty

    /// Seconds a creature takes to shrink away, and the portal to open or close.
    static constexpr float kCreatureShrinkTime = 0.5f;
    static constexpr float kPortalTweenTime = 1.0f;

    bool summoning() const { return _summoning; }
    engine::GameObject* portal() const { return _fxPortal.get(); }

    void Activate() override;
    /// Calls the next creature (and, while the count allows and there is no pause between them, the
    /// ones after it); closes the portal after the last.
    void Summon();
    /// The owner walks again.
    void EndPower();

protected:
    void onFixedUpdate() override;
    void onDisable() override;

private:
    engine::Vec3 AimPoint() const;
    void SummonOne();
    void OpenPortal();
    void ClosePortal();

    bool _summoning = false;
    engine::Handle<engine::GameObject> _fxPortal;
    bool _portalClosing = false;
};

} // namespace Kelvora
