#pragma once
// A playing game (UnitFixture) with helpers for summoned creatures and for templates a test writes
// after the world is up.
#include <filesystem>
#include <fstream>

#include "../rules/UnitFixture.h"

#include "engine/assets/ContentLibrary.h"
#include "game/units/Creature.h"

namespace kelvora_test {

class SummonFixture : public UnitFixture {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    double now() const { return world_->clock().timePrecise(); }

    /// A creature standing at `at`, at the top of the scene as the summoning makes them.
    Kelvora::Creature& creatureAt(engine::Vec3 at) {
        engine::GameObject& o = world_->createObject("Creature");
        o.setActive(false);
        o.transform().setPosition(at);
        auto& agent = o.addComponent<engine::NavMeshAgent>();
        auto& animator = o.addComponent<engine::Animator>();
        auto& c = o.addComponent<Kelvora::Creature>();
        c.agent = &agent;
        c.animator = &animator;
        o.setActive(true);
        return c;
    }

    /// A creature template with what it needs, scaled by `scale`.
    static std::string creatureJson(float scale = 1.0f) {
        const std::string s = std::to_string(scale);
        return R"({"scale": [)" + s + ", " + s + ", " + s + R"(], "components": [
            {"type": "Creature", "agent": ".", "animator": "."}, {"type": "NavMeshAgent"}, {"type": "Animator"}]})";
    }

    /// Writes one more template into the content folder of the running world.
    void writeTemplate(const std::string& path, const std::string& json) {
        const auto file = root_ / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }

    /// The loader's message for `path`, or "" when it loads.
    std::string loadError(const std::string& path) {
        try {
            content_->loadTemplate(path);
        } catch (const engine::ContentError& e) {
            return e.what();
        }
        return "";
    }
};

} // namespace kelvora_test
