// The units fight on real ground with the game's own combat code: every hero walks up to an enemy
// and kills it (melee strikes throw the body as a ragdoll, ranged ones land their projectile), and
// every enemy's strike reaches the hero it attacks (the kamikaze's blows it up).
#include "UnitWorld.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameConstants.h"
#include "game/units/Enemy.h"
#include "game/units/Hero.h"

using namespace units_test;
using engine::GameObject;
using engine::Vec3;

namespace {

class UnitCombat : public UnitWorld {
protected:
    void SetUp() override {
        UnitWorld::SetUp();
        GameObject& arena = world->createObject("Arena");
        arena.addComponent<engine::NavMeshSurface>();
        GameObject& ground = world->createObject("Ground", &arena);
        ground.setLayer(Kelvora::Layers::kGround);
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<engine::BoxCollider>().size = {60, 1, 60};
        ground.addComponent<engine::NavMeshSource>().setBox({0, 0, 0}, {60, 1, 60});
        world->step(1.0 / 60.0);
        ASSERT_TRUE(arena.getComponent<engine::NavMeshSurface>()->isActiveNavMesh());
    }

    GameObject& place(const std::string& path, const Vec3& at, float yaw) {
        GameObject& unit = world->instantiate(content->loadTemplate(path), at, engine::quatFromEuler({0, yaw, 0}));
        unit.addComponent<EventRecorder>();
        return unit;
    }
};

std::vector<std::string> deployable() {
    std::vector<std::string> out;
    for (const std::string& p : templatesUnder("Heroes")) out.push_back(p);
    return out;
}

} // namespace

TEST_F(UnitCombat, EveryHeroWalksUpToAnEnemyAndKillsIt) {
    for (const std::string& path : deployable()) {
        SCOPED_TRACE(path);
        GameObject& heroObject = place(path, {0, 0, 0}, 0);
        auto& hero = *heroObject.getComponent<Kelvora::Hero>();
        if (hero.isRich) {
            world->destroy(heroObject);
            continue; // the rich hostage never fights
        }
        GameObject& enemyObject = place("Enemies/Grunt", {0, 0, 6.0f}, 180);
        auto& enemy = *enemyObject.getComponent<Kelvora::Enemy>();
        run(hero.activationTime); // the drop-in, as after a deployment
        hero.ForceTarget(&enemyObject);
        hero.Activate();
        ASSERT_TRUE(runUntil([&] { return enemy.isDead(); }, 20.0)) << "left it with " << enemy.currentHP() << " HP";
        const bool ranged = bool(hero.projectile);
        if (!ranged) {
            EXPECT_LE(engine::distance(heroObject.transform().position(), enemyObject.transform().position()), hero.range + 0.5f)
                << "walked up to strike";
        }

        // Killed by a push: the body falls as a ragdoll, thrown away from the hero, and lands.
        const GameObject* body = enemyObject.findChild("Model/Body");
        const Vec3 before = body->transform().position();
        run(1.5);
        const Vec3 after = body->transform().position();
        EXPECT_FALSE(body->getComponent<engine::Rigidbody>()->isKinematic) << "a ragdoll now";
        EXPECT_LT(after.y, before.y - 0.1f) << "fell";
        EXPECT_GT(after.y, -0.2f) << "on the ground, not through it";
        const Vec3 away = enemyObject.transform().position() - heroObject.transform().position();
        EXPECT_GT(glm::dot(Vec3(after.x - before.x, 0, after.z - before.z), Vec3(away.x, 0, away.z)), 0.0f)
            << "thrown away from the hero";
        EXPECT_LT(glm::length(Vec3(after.x - before.x, 0, after.z - before.z)), 8.0f) << "not launched out of the step";
        EXPECT_EQ(enemyObject.layer(), Kelvora::Layers::kDeadUnits) << "a dead unit";
        world->destroy(heroObject);
        world->destroy(enemyObject);
        world->step(1.0 / 60.0);
    }
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(UnitCombat, EveryEnemyStrikesTheHeroItGoesFor) {
    for (const std::string& path : templatesUnder("Enemies")) {
        SCOPED_TRACE(path);
        GameObject& heroObject = place("Heroes/Tarn", {0, 0, 0}, 0);
        auto& hero = *heroObject.getComponent<Kelvora::Hero>();
        GameObject& enemyObject = place(path, {0, 0, 7.0f}, 180);
        auto& enemy = *enemyObject.getComponent<Kelvora::Enemy>();
        run(0.5);
        const float full = hero.currentHP();
        enemy.Activate();
        enemy.ForceTarget(&heroObject);
        ASSERT_TRUE(runUntil([&] { return hero.currentHP() < full; }, 12.0)) << "never hit";
        EXPECT_NEAR(full - hero.currentHP(), enemy.currentForce(), 1e-4f);
        if (enemy.isKamikaze) {
            // The blast kills the bomber through Die, which leaves its hit points as they were.
            EXPECT_EQ(enemyObject.layer(), Kelvora::Layers::kDeadUnits) << "the blast kills the bomber";
            EXPECT_NE(world->find("Explosion"), nullptr);
        }
        world->destroy(heroObject);
        world->destroy(enemyObject);
        run(2.1); // hit effects go too
    }
    EXPECT_EQ(problems(), std::vector<std::string>{});
}
