#pragma once
// A playing game (UnitFixture) with helpers to fire powers from templates a test writes after the
// world is up, on the player's side or as the boss fires them, and to make summoned creatures.
#include <filesystem>
#include <fstream>

#include "../rules/UnitFixture.h"

#include "engine/assets/ContentLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/powers/Power.h"
#include "game/units/Creature.h"

namespace kelvora_test {

class CastFixture : public UnitFixture {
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

    /// Loads `json` as template `path` and fires it from `hero` the way the hero does (as button power
    /// `ID`, or the entry power with -1): a copy under the hero, started at once.
    template <class P>
    P& fire(Kelvora::Hero& hero, const std::string& path, const std::string& json, int ID = 0) {
        Kelvora::Power* copy = hero.CreatePower(powerTemplate<P>(path, json), ID, false);
        EXPECT_NE(copy, nullptr);
        return static_cast<P&>(*copy);
    }

    /// The boss's way: a copy of the template under `boss`, `isDarkPower` set, powerID left at 0.
    template <class P>
    P& fireDark(Kelvora::Hero& boss, const std::string& path, const std::string& json) {
        engine::GameObject& o = world_->instantiate(powerTemplate<P>(path, json)->gameObject(), &boss.gameObject());
        P& copy = *o.getComponent<P>();
        copy.owner = &boss;
        copy.isDarkPower = true;
        copy.Activate();
        return copy;
    }

    /// Two eye anchors 1.5 above `hero`'s feet, 0.1 either side, each with a renderer in `eyeMaterial`.
    void addEyes(Kelvora::Hero& hero) {
        for (float side : {-0.1f, 0.1f}) {
            engine::GameObject& eye = world_->createObject(side < 0 ? "EyeL" : "EyeR", &hero.gameObject());
            eye.transform().setLocalPosition({side, 1.5f, 0.3f});
            eye.addComponent<engine::MeshRenderer>().material = eyeMaterial;
            hero.eyesPos.emplace_back(&eye);
        }
    }
    std::shared_ptr<engine::Material> eyeMaterial = std::make_shared<engine::Material>();

    /// A boss stand-in: a hero on the enemy side, listed in the current step like the boss.
    Kelvora::Hero& bossAt(engine::Vec3 at) {
        Kelvora::Hero& boss = heroAt(at, "Boss");
        boss.isEnemy = true;
        std::erase_if(player().heroes, [&](const auto& h) { return h.get() == &boss; });
        step().enemies.emplace_back(&boss);
        return boss;
    }

    template <class P>
    const P* powerTemplate(const std::string& path, const std::string& json) {
        writeTemplate(path, json);
        const P* p = content_->loadTemplate(path).getComponent<P>();
        EXPECT_NE(p, nullptr) << path;
        return p;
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
