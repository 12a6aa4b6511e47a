/*
 * Wires pointer input into a world: finding an existing service ends the call early, so a repeat
 * cannot add a second dispatch system.
 */
#include "engine/input/InputModule.h"

#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/PanRecognizer.h"

namespace engine {

InputService& installInput(World& world) {
    if (auto* existing = world.services().find<InputService>()) return *existing;
    world.components().add<PanRecognizer>();
    InputService& input = world.services().emplace<InputService>();
    world.addSystem(FramePhase::Input, [&input] { input.dispatch(); });
    return input;
}

} // namespace engine
