#pragma once
// Shared by the game benchmarks: how busy the field is.
#include "game/core/Game.h"
#include "game/player/Player.h"
#include "game/world/Map.h"
#include "game/world/Step.h"

namespace bench {

/// Units alive on the field now: the current step's enemies and the heroes deployed.
inline int unitsOnField() {
    const Kelvora::Game* g = Kelvora::KVBehaviour::game();
    const Kelvora::Map* m = g ? g->map() : nullptr;
    const Kelvora::Step* s = m ? m->currentStep.get() : nullptr;
    const Kelvora::Player* p = Kelvora::KVBehaviour::player();
    return int(s ? s->enemies.size() : 0) + int(p ? p->heroes.size() : 0);
}

} // namespace bench
