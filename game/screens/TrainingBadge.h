#pragma once
#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class GameObject;
}

namespace Kelvora {

/// The in-play mark of a training run ("TRAINING · 2× XP"): `badge` is shown, with a pop, exactly while
/// a training run is being played, so a player knows it at a glance even where the training sky is
/// out of sight.
class TrainingBadge : public KVBehaviour {
    ENGINE_COMPONENT(TrainingBadge)
public:
    engine::Handle<engine::GameObject> badge; ///< a child, so this component keeps watching while it is hidden

protected:
    void onLateUpdate() override;
};

} // namespace Kelvora
