#pragma once
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class GameObject;
}

namespace Kelvora {

class Enemy;

/// Makes a floating enemy's body bob up and down without end; settles it when the enemy dies.
class LevitationAnimation : public KVBehaviour {
    ENGINE_COMPONENT(LevitationAnimation)
public:
    engine::Handle<engine::GameObject> visual;
    float levitationAmplitude = 0.5f;
    float levitationSpeedRun = 1.0f; ///< seconds per move up (and again down)

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void RunAnimation();
    void StopAnimation();
    float _initialHeight = 0.0f;
    engine::Handle<Enemy> _owner;
    engine::Connection _dieListener;
};

} // namespace Kelvora
