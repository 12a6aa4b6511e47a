/*
 * Supports animation tests with a component that logs animation events with their times, and with
 * a world that builds a small rig to play them on. makeRig puts the log and the animator on the
 * same root, run advances the clock, and the test then queries the log.
 */
#include "AnimTestSupport.h"

#include <cmath>

#include "engine/core/FieldCodec.h"

namespace engine::testing {

ENGINE_DEFINE_COMPONENT(EventLog, Component, "AnimTestEventLog") {}

bool EventLog::onAnimationEvent(std::string_view name, int argument) {
    // Built once and shared by all logs. The result of the dispatch is passed back to the caller.
    static const AnimationEventTable<EventLog> table{{"DealDamages", &EventLog::dealDamages},
                                                     {"EndAttack", &EventLog::endAttack},
                                                     {"Step", &EventLog::step},
                                                     {"UseParticleOnGround", &EventLog::useParticle}};
    return table.dispatch(*this, name, argument);
}

void EventLog::record(std::string_view name, int argument) {
    entries.push_back({std::string(name), argument, world().clock().time()});
    // The hook runs after the entry is stored, so it can already count the event it is told about.
    if (after) after(name);
}

int EventLog::count(std::string_view name) const {
    int n = 0;
    for (const auto& e : entries) n += e.name == name ? 1 : 0;
    return n;
}

float EventLog::firstTime(std::string_view name) const {
    for (const auto& e : entries)
        if (e.name == name) return e.time;
    // Entries are in the order they were recorded, so the first match is the earliest; -1 means
    // the event never came.
    return -1.0f;
}

AnimWorld::AnimWorld() {
    installAnimation(world, &library);
    world.components().add<EventLog>();
}

std::shared_ptr<AnimatorController> AnimWorld::unitController() {
    return library.load<AnimatorController>("AnimatorController", "Controllers/Unit");
}

AnimWorld::Rig AnimWorld::makeRig(std::string name, bool withArm) {
    GameObject& root = world.createObject(std::move(name));
    GameObject& body = world.createObject("Body", &root);
    body.transform().setLocalPosition({0, 1, 0});
    if (withArm) {
        // ArmR hangs from Body, so it moves with it, while the legs hang from the root.
        GameObject& arm = world.createObject("ArmR", &body);
        arm.transform().setLocalPosition({0.5f, 0.5f, 0});
        arm.transform().setLocalEulerAngles({0, 0, 10});
    }
    world.createObject("LegL", &root).transform().setLocalPosition({-0.2f, 0.5f, 0});
    world.createObject("LegR", &root).transform().setLocalPosition({0.2f, 0.5f, 0});
    EventLog& log = root.addComponent<EventLog>();
    Animator& animator = root.addComponent<Animator>();
    animator.setController(unitController());
    return {&root, &animator, &log};
}

void AnimWorld::run(double seconds, double dt) {
    // Rounded because the division can fall just short: 0.3 / 0.1 gives slightly less than 3, and
    // truncation would lose a frame.
    const long frames = std::lround(seconds / dt);
    for (long i = 0; i < frames; ++i) world.step(dt);
}

} // namespace engine::testing
