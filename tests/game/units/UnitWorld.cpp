/*
 * Builds a fresh game world for a unit test, steps it in 1/60 s frames and collects what it logs.
 * SetUp makes the world, then the log capture, then the services and game components, so warnings
 * raised while the game is installed are captured too. spawn instantiates a loaded template and
 * puts an EventRecorder on the copy, whose list fills as the world is stepped. Tests then query
 * that list, and read the captured log through problems.
 */
#include "UnitWorld.h"

#include <cstdlib>

#include "engine/core/FieldCodec.h"
#include "game/GameModule.h"
#include "game/core/KVBehaviour.h"

namespace units_test {

ENGINE_DEFINE_COMPONENT(EventRecorder, engine::Component, "EventRecorder") {}

bool EventRecorder::onAnimationEvent(std::string_view function, int argument) {
    events.push_back({world().clock().timePrecise(), std::string(function), argument});
    return true;
}

std::vector<EventRecorder::Entry> EventRecorder::named(std::string_view function) const {
    std::vector<Entry> out;
    for (const auto& e : events)
        if (e.function == function) out.push_back(e);
    return out;
}

const EventRecorder::Entry* EventRecorder::first(std::string_view function, double since) const {
    // Entries are appended as events arrive, so the first match in the list is also the earliest.
    for (const auto& e : events)
        if (e.function == function && e.time >= since) return &e;
    return nullptr;
}

std::string assetRoot() {
    // A generator run can be checked before it goes into assets/: KELVORA_UNIT_ASSETS names its folder.
    const char* other = std::getenv("KELVORA_UNIT_ASSETS");
    return other && *other ? std::string(other) : std::string(KELVORA_ASSET_DIR);
}

std::vector<std::string> templatesUnder(const std::string& folder) {
    const fs::path root = assetRoot();
    std::vector<std::string> out;
    if (!fs::exists(root / folder)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        fs::path rel = fs::relative(entry.path(), root);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    // Directory iteration has no defined order; sorting makes the list repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

void UnitWorld::SetUp() {
    Kelvora::KVBehaviour::ResetSlots();
    world = std::make_unique<engine::World>();
    log = std::make_unique<engine::LogCapture>(world->log(), engine::LogLevel::Warning);
    world->services().emplace<engine::Screen>();
    content = &world->services().emplace<engine::ContentLibrary>(*world, assetRoot());
    Kelvora::installGameWorld(*world, *content);
    world->components().add<EventRecorder>();
}

void UnitWorld::TearDown() {
    // The capture was built on the world's log, so it goes before the world.
    log.reset();
    world.reset();
    Kelvora::KVBehaviour::ResetSlots();
}

engine::GameObject& UnitWorld::spawn(const std::string& resourcePath) {
    engine::GameObject& copy = world->instantiate(content->loadTemplate(resourcePath));
    copy.addComponent<EventRecorder>();
    return copy;
}

void UnitWorld::run(double seconds) {
    // The cast truncates, so 0.5 is added to round to the nearest frame: 0.2 s gives 12 steps.
    const int frames = int(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) world->step(1.0 / 60.0);
}

std::vector<std::string> UnitWorld::problems(const std::vector<std::string>& expected) const {
    std::vector<std::string> out;
    for (const std::string& line : log->lines()) {
        bool known = false;
        // One matching substring is enough to drop a line.
        for (const std::string& e : expected) known = known || line.find(e) != std::string::npos;
        if (!known) out.push_back(line);
    }
    return out;
}

} // namespace units_test
