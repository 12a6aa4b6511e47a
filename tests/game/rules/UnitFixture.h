#pragma once
// A playing game on a one-map test catalogue, with helpers to put units on the field in code.
#include "../spine/GameFixture.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "game/core/DataManager.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/units/Enemy.h"
#include "game/units/Hero.h"
#include "game/world/Map.h"
#include "game/world/Step.h"

namespace kelvora_test {

class UnitFixture : public GameFixture {
protected:
    void SetUp() override {
        std::map<std::string, std::string> files{{"Maps/MapCount", R"({"numberMaps": 1})"}};
        files["Maps/Map0"] = mapJson(2);
        files["Scenes/Test"] = sceneJson(0);
        writeContent(files);
        boot();
        run(2.0 / 60.0);
        game().setState(Kelvora::Game::States::Playing);
        run(1.0 / 60.0);
    }

    Kelvora::Map& map() { return *game().map(); }
    Kelvora::Step& step() { return *map().currentStep; }
    Kelvora::Player& player() { return *Kelvora::KVBehaviour::player(); }
    Kelvora::DataManager& data() { return *Kelvora::KVBehaviour::dataManager(); }

    /// Removes the test map's own far-off enemies from the current step, so a test states its own.
    void clearStep() {
        for (auto& e : step().enemies)
            if (auto* u = e.get()) world_->destroy(u->gameObject());
        step().enemies.clear();
        run(1.0 / 60.0);
    }

    /// An enemy of the current step at `at`, with the given hit points; listed in the step.
    Kelvora::Enemy& enemyAt(engine::Vec3 at, float hp = 10.0f, const std::string& name = "Foe") {
        engine::GameObject& o = world_->createObject(name, &step().gameObject());
        o.setActive(false); // fields first, then the creation steps (hit points come from them)
        o.transform().setPosition(at);
        o.addComponent<engine::NavMeshAgent>();
        o.addComponent<engine::NavMeshObstacle>();
        o.addComponent<engine::Animator>();
        auto& e = o.addComponent<Kelvora::Enemy>();
        e.isEnemy = true;
        e.maxHPbase = hp;
        o.setActive(true);
        e.myStep = &step();
        step().enemies.emplace_back(&e);
        return e;
    }

    /// A hero on the field at `at` (not through deployment: no card, no activation delay).
    Kelvora::Hero& heroAt(engine::Vec3 at, const std::string& nick = "Ace") {
        engine::GameObject& o = world_->createObject(nick, &map().gameObject());
        o.setActive(false);
        o.transform().setPosition(at);
        o.addComponent<engine::NavMeshAgent>();
        o.addComponent<engine::Animator>();
        auto& h = o.addComponent<Kelvora::Hero>();
        h.nickName = nick;
        o.setActive(true);
        player().heroes.emplace_back(&h);
        return h;
    }
};

} // namespace kelvora_test
