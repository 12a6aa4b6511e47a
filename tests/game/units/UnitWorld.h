#pragma once
// A headless game world over the shipped assets folder, with a recorder of the animation events
// a unit's animator delivers, for the unit content tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace units_test {

namespace fs = std::filesystem;

/// Every animation event delivered to its object, with the game time it arrived at.
class EventRecorder : public engine::Component, public engine::AnimationEventReceiver {
    ENGINE_COMPONENT(EventRecorder)
public:
    struct Entry {
        double time;
        std::string function;
        int argument;
    };
    std::vector<Entry> events;

    bool onAnimationEvent(std::string_view function, int argument) override;
    /// Entries named `function` (in order).
    std::vector<Entry> named(std::string_view function) const;
    /// The first entry named `function` at or after `since`, or null.
    const Entry* first(std::string_view function, double since = 0.0) const;
};

/// The content folder the unit tests read: assets/, or the folder KELVORA_UNIT_ASSETS names (a
/// generator's output checked before it is written into assets/).
std::string assetRoot();

/// Resource paths ("Heroes/Rowan") of every .json file under an asset folder, sorted.
std::vector<std::string> templatesUnder(const std::string& folder);

class UnitWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A live copy of a template at the origin, with an event recorder on its root.
    engine::GameObject& spawn(const std::string& resourcePath);
    EventRecorder& recorder(engine::GameObject& unit) { return *unit.getComponent<EventRecorder>(); }
    engine::Animator& animator(engine::GameObject& unit) { return *unit.getComponent<engine::Animator>(); }

    /// Frames of 1/60 s for `seconds` of game time.
    void run(double seconds);
    /// Frames of 1/60 s until `done()` holds or `limit` seconds have passed; true when it held.
    template <class Done>
    bool runUntil(Done done, double limit) {
        const double end = now() + limit;
        while (now() < end) {
            world->step(1.0 / 60.0);
            if (done()) return true;
        }
        return false;
    }
    double now() const { return world->clock().timePrecise(); }

    /// Warnings and errors logged since the world was made, except the ones listed (substrings).
    std::vector<std::string> problems(const std::vector<std::string>& expected = {}) const;

    std::unique_ptr<engine::World> world;
    engine::ContentLibrary* content = nullptr;
    std::unique_ptr<engine::LogCapture> log;
};

} // namespace units_test
