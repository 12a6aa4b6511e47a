#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/powers/Power.h"

namespace engine {
class AudioSource;
class GameObject;
class LineRenderer;
class Material;
} // namespace engine

namespace Kelvora {

class UnitCharacter;

/// The owner stands, its eyes turn red and each eye fires a beam at the unit of the other side
/// closest to the copy (the closest hero for the boss). Beams are ray casts on the default layers:
/// each stops at the first thing it meets and is drawn up to it; one that meets a unit of the other
/// side deals a damage tick, at most one tick per `dmgCD` for all beams together. While the power
/// runs the player's aiming ray stops at characters too (`rayIgnoreChara` off).
///
/// Timeline: beams from 0.5 s after activation (drawn only while they hit something), gone with the
/// eye glows that carry them at `duration` − 0.1 s; at `duration` the owner walks again, its eyes
/// fade back and the copy destroys itself. If the owner dies first the aiming ray is given back its
/// usual rule at once.
class LaserEyes : public Power {
    ENGINE_COMPONENT(LaserEyes)
public:
    /// Wide enough to read as two beams on a phone from the avatar's usual 8 m (about 8 px there;
    /// 0.1 drew them as hairlines).
    static constexpr float kBeamWidth = 0.15f;
    static constexpr float kBeamReach = 50.0f;
    static constexpr float kEyeFadeTime = 0.5f;
    static constexpr float kBeamsStartAfter = 0.5f;
    /// The eye glows (and their beams) end this long before the power.
    static constexpr float kGlowEndsBeforeEnd = 0.1f;
    static constexpr float kHitEffectLifetime = 2.0f;
    static constexpr float kImpactHeight = 0.1f;

    float dmgMultiplier = 0.2f;
    float addedDmgMultiplierPerLevel = 0.2f;
    float dmgCD = 0.2f; ///< least time between two damage ticks, shared by all beams (s)
    engine::Handle<engine::GameObject> fxEyes;   ///< glow copied at each eye; each copy carries that eye's beam
    engine::Handle<engine::GameObject> fxImpact; ///< a child of the template, moved onto the target while a beam hits
    std::vector<engine::Handle<engine::LineRenderer>> lasers; ///< one beam per eye, in eye order (made at activation)
    float duration = 5.0f;
    std::shared_ptr<engine::Material> laserMat;
    std::vector<engine::Handle<engine::GameObject>> fxHits; ///< one picked at random per damage tick

    /// dmgMultiplier + addedDmgMultiplierPerLevel × (powerLevel − 1), read now.
    float currentDmgMultiplier() const { return LevelScaled(dmgMultiplier, addedDmgMultiplierPerLevel); }
    UnitCharacter* currentTarget() const { return _currentTarget.get(); }
    bool lasersOn() const { return _lasersOn; }

    void Activate() override;
    /// A hero carrying laser eyes needs its eye anchors: the beams start there.
    std::string CheckOwner(const Hero& hero) const override;
    /// The candidate closest to this copy, in list order on ties; none when the step has no enemy left.
    void FindClosestTarget();
    /// Beams off, aim rule back, owner released, eyes fading back; destroys this copy.
    void EndPower();

protected:
    void onFixedUpdate() override;
    void onDisable() override;

private:
    void StopBeamSound();
    void LightEye(engine::GameObject& anchor);
    void FireBeams(Hero& owner, UnitCharacter& target);
    void DealTick(UnitCharacter& unit, const engine::Vec3& hitPoint);
    void HideBeams();
    void TweenEyeColours(bool red);
    static void SetAimIgnoresCharacters(bool ignore);

    bool _lasersOn = false;
    bool _canHit = true;
    bool _running = false; // activated and not yet ended: the aiming rule is ours to give back
    engine::Handle<engine::AudioSource> _beamSound; // the beams' hum while they burn
    engine::Color _oldEyeColor = engine::Color::white();
    engine::Handle<UnitCharacter> _currentTarget;
};

} // namespace Kelvora
