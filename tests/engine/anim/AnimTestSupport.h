#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/World.h"

namespace engine::testing {

/// Receives the events the test clips use and records when they arrived.
class EventLog : public Component, public AnimationEventReceiver {
    ENGINE_COMPONENT(EventLog)
public:
    struct Entry {
        std::string name;
        int argument;
        float time;
    };
    std::vector<Entry> entries;
    std::function<void(std::string_view)> after; // runs after each recorded event

    bool onAnimationEvent(std::string_view name, int argument) override;
    int count(std::string_view name) const;
    /// Game time of the first event called `name`; -1 when none.
    float firstTime(std::string_view name) const;

private:
    void record(std::string_view name, int argument);
    void dealDamages() { record("DealDamages", 0); }
    void endAttack() { record("EndAttack", 0); }
    void step() { record("Step", 0); }
    void useParticle(int index) { record("UseParticleOnGround", index); }
};

/// A world with animation installed and the test data folder as content.
class AnimWorld {
public:
    World world;
    ContentLibrary library{world, KELVORA_TEST_DATA_DIR};

    AnimWorld();
    std::shared_ptr<AnimatorController> unitController();

    struct Rig {
        GameObject* root;
        Animator* animator;
        EventLog* events;
        GameObject& child(std::string_view path) const { return *root->findChild(path); }
    };
    /// A procedural rig: root / Body (ArmR), LegL, LegR (ArmR left out on request), with the unit
    /// controller, an event log, and known rest poses.
    Rig makeRig(std::string name = "Unit", bool withArm = true);

    void run(double seconds, double dt = 1.0 / 60.0);
};

} // namespace engine::testing
