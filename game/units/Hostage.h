#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class GameObject;
}

namespace Kelvora {

class Hero;

/// The hero held captive at the end of a map. Before its first frame it picks its hostage: the rich
/// hostage when `forceRich`, else up to three draws among `possibleHeroes` for one the player does not
/// own yet (the rich hostage when all three hit owned heroes). When the map's last step is cleared the
/// map calls DeliverHostage: the avatar jumps to `camPos` facing the hostage and frees it, and the level
/// is won — a normal hostage joins the squad for free (won 4 s after it is freed), the rich one pays
/// three bundles of 100 into the suitcase (won 8 s after it starts paying).
///
/// A hostage marked `bargains` asks for money instead of joining for free: freeing a locked hero opens
/// the in-game screen's suitcase deal (the hero to recruit set, the proposal reset, the suitcase
/// emptied), whose every ending wins the level. The rich hostage never bargains.
///
/// Content contract (refused at load otherwise): `camPos`, a rich `hostageRich`, at least one
/// candidate unless `forceRich`, and for a bargaining hostage a `recruitWish` above 0 on every candidate.
class Hostage : public KVBehaviour {
    ENGINE_COMPONENT(Hostage)
public:
    bool forceRich = false;
    engine::Handle<Hero> hostageRich;                 ///< a hero template with isRich
    std::vector<engine::Handle<Hero>> possibleHeroes; ///< hero templates
    engine::Handle<engine::GameObject> camPos;        ///< where the avatar lands to free the hostage
    /// A locked hero freed here is recruited through the suitcase deal, not for free.
    bool bargains = false;
    /// Effect of the bonds falling off (empty: none).
    std::string sfxFreed;

    /// Class-wide, for whoever keeps count (the bot): a hostage was freed (its bonds fall), and a hero
    /// joined the squad from a hostage (freed for free, bought in the deal or recruited for an advert).
    static inline engine::Event<const Hero&> OnFreed;
    static inline engine::Event<const Hero&> OnRecruited;

    /// The hostage hero placed at the hostage's spot (null before the first frame).
    Hero* currentHero() const { return _currentHero.get(); }
    void UseRichHostage();
    /// The hand-over after the map's last step; runs once, ends in a won level.
    void DeliverHostage();

protected:
    void onStart() override;

private:
    void SelectRandomHero();
    /// Places a copy of `hero` at the hostage's spot, bound.
    void PlaceHostage(const Hero& hero);
    void FreeHostage();
    void HostageGiveMoney();
    void OpenDeal();

    engine::Handle<Hero> _currentHero;
    bool _delivered = false;
};

} // namespace Kelvora
