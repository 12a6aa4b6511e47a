#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

namespace Kelvora {

/// The money a kill pays, seen: a few coins burst from the body and fly to the money counter
/// (`target`), on the layer this component sits on (a full-screen rectangle of the in-game screen).
/// Few and short-lived: `coinsPerDrop` per kill, at most `maxCoins` in the air. Listens only while its
/// object is active (the in-game screen during play).
class CoinFlight : public KVBehaviour {
    ENGINE_COMPONENT(CoinFlight)
public:
    engine::Handle<engine::GameObject> coinTemplate; ///< a UI image anchored at the layer's centre
    engine::Handle<engine::ui::RectTransform> target; ///< where the coins land (the counter)
    int coinsPerDrop = 3;
    int maxCoins = 15;
    float flightTime = 0.55f;
    /// Effect of the coins reaching the counter (empty: none).
    std::string sfxCoins;

    /// Coins in the air now.
    int coinsInFlight() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void Fly(const engine::Vec3& from);

    std::vector<engine::Handle<engine::GameObject>> _coins;
    engine::Connection _moneyListener;
};

} // namespace Kelvora
