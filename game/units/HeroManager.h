#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace Kelvora {

class Hero;

/// The registry of every hero template of the game.
class HeroManager : public KVBehaviour {
    ENGINE_COMPONENT(HeroManager)
public:
    static inline engine::Handle<HeroManager> Instance;

    std::vector<engine::Handle<Hero>> heroes; ///< hero templates, authored in the scene

    /// Sum of the stored levels of the heroes the player owns.
    int GetTotalLevel() const;

protected:
    void onCreate() override;
};

} // namespace Kelvora
