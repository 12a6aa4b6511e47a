#pragma once
#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace Kelvora {

class Hero;

/// Base of the heroes' powers. A power is fired as a fresh copy of its template with `owner` and
/// `powerID` set, then activated.
class Power : public KVBehaviour {
    ENGINE_COMPONENT(Power)
public:
    int ID = 0;
    engine::Handle<Hero> owner;
    int powerID = 0;
};

} // namespace Kelvora
