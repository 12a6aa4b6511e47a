// Every enemy plays as the game drives it: it strikes at the moment of each attack well within its
// cooldown, walks out of step with its neighbours, and each death ends with it lying on the ground.
#include "UnitWorld.h"
#include "game/units/Enemy.h"

using namespace units_test;
using engine::GameObject;

namespace {

// The list comes from the content itself, so an enemy template added under Enemies is tested
// without a change here.
std::vector<std::string> enemyPaths() { return templatesUnder("Enemies"); }

/// How upright the figure stands: 1 upright, 0 lying flat.
float uprightness(const GameObject& unit) {
    // The dot product of two unit vectors is the cosine of the tilt. It turns negative once the
    // figure is past flat, down to -1 upside down, which is why the death test takes its absolute
    // value. The template must have a child called Model.
    const GameObject* model = unit.findChild("Model");
    return glm::dot(model->transform().up(), engine::axis::up);
}

} // namespace

class EnemyAnimation : public UnitWorld {};

// Sets AttackID and then the Attack trigger, and times the hit from that moment. The enemy's own
// attackCD is the limit for both the hit and the end of the attack, so a quicker enemy is held to
// a tighter one.
TEST_F(EnemyAnimation, EachAttackStrikesOnceAfterAWindUpAndWellWithinTheCooldown) {
    for (const std::string& path : enemyPaths()) {
        SCOPED_TRACE(path);
        GameObject& unit = spawn(path);
        const auto& enemy = *unit.getComponent<Kelvora::Enemy>();
        auto& anim = animator(unit);
        auto& events = recorder(unit);
        for (const char* name : {"Walk", "WalkOffset", "AttackID", "Attack", "DieID", "Die"})
            EXPECT_TRUE(anim.hasParameter(name)) << name;
        run(0.5);
        EXPECT_FLOAT_EQ(anim.speed, 1.5f) << "the game's enemy playback speed";
        for (int id = 0; id < 3; ++id) {
            SCOPED_TRACE("AttackID " + std::to_string(id));
            // Hits from the previous attack would otherwise be found first and give a wrong time.
            events.events.clear();
            const double start = now();
            anim.setInteger("AttackID", id);
            anim.setTrigger("Attack");
            const std::string state = "Attack" + std::to_string(id);
            EXPECT_TRUE(runUntil([&] { return anim.currentStateName() == state; }, 0.2)) << "the attack starts at once";
            ASSERT_TRUE(runUntil([&] { return events.first("DealDamages") != nullptr; }, enemy.attackCD))
                << "the hit lands before the attack ends";
            EXPECT_GE(events.first("DealDamages")->time - start, 0.15) << "a wind-up the heroes' player can read";
            // A hit without a target ends the attack and sets Walk, as the game does: back to either.
            ASSERT_TRUE(runUntil([&] { return anim.currentStateName() != state; }, enemy.attackCD - (now() - start)))
                << "the attack is over before the game ends it";
            // Lets the blend out of the attack finish, and leaves time for an unwanted second hit
            // to be recorded before the count.
            run(0.3);
            EXPECT_TRUE(anim.currentStateName() == "Idle" || anim.currentStateName() == "Walk") << anim.currentStateName();
            EXPECT_EQ(events.named("DealDamages").size(), 1u);
        }
        // The step completes the removal before the next enemy is spawned.
        world->destroy(unit);
        world->step(1.0 / 60.0);
    }
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(EnemyAnimation, NeighboursWalkOutOfStepByTheirWalkOffset) {
    for (const std::string& path : enemyPaths()) {
        SCOPED_TRACE(path);
        GameObject& a = spawn(path);
        GameObject& b = spawn(path);
        run(0.05);
        // Both start walking in the same frame and no step runs until the offsets are set, so
        // WalkOffset is the only thing set differently between the two.
        for (GameObject* unit : {&a, &b}) animator(*unit).setBool("Walk", true);
        animator(a).setFloat("WalkOffset", 0.0f);
        animator(b).setFloat("WalkOffset", 0.5f);
        run(0.5);
        ASSERT_EQ(animator(a).currentStateName(), "Walk");
        // Enemies without a left leg are compared by their floating body instead.
        const char* limb = a.findChild("Model/LegL") ? "Model/LegL" : "Model/Float/Body";
        float widest = 0.0f; // degrees between the two poses of the swinging part over a stretch of walk
        // The largest difference over 60 frames counts, because two limbs half a cycle apart still
        // pass through the same pose at times.
        for (int frame = 0; frame < 60; ++frame) {
            world->step(1.0 / 60.0);
            // For unit quaternions the angle between two rotations is 2 × acos |d|. The absolute
            // value is needed because q and -q are the same rotation, and the cap at 1 keeps a
            // rounding error from making acos return NaN. A d of 0.999 gives about 5.1°, just over
            // the limit below.
            const float d = glm::dot(a.findChild(limb)->transform().localRotation(), b.findChild(limb)->transform().localRotation());
            widest = std::max(widest, engine::degrees(2.0f * std::acos(std::min(1.0f, std::abs(d)))));
        }
        EXPECT_GT(widest, 5.0f) << "the two walk in step";
        world->destroy(a);
        world->destroy(b);
        world->step(1.0 / 60.0);
    }
}

// A new unit is spawned for each DieID, since a death state is expected to last and would leave
// nothing upright for the next one.
TEST_F(EnemyAnimation, EveryDeathWithoutAPushEndsLyingOnTheGround) {
    for (const std::string& path : enemyPaths()) {
        for (int id = 0; id < 3; ++id) {
            SCOPED_TRACE(path + " DieID " + std::to_string(id));
            GameObject& unit = spawn(path);
            auto& anim = animator(unit);
            run(0.3);
            EXPECT_GT(uprightness(unit), 0.9f);
            anim.setInteger("DieID", id);
            anim.setTrigger("Die");
            run(2.5);
            EXPECT_EQ(anim.currentStateName(), "Die" + std::to_string(id));
            // 0.35 allows a tilt of about 20° from flat, face up or face down. The same measure
            // had to exceed 0.9 before the death, within about 26° of upright.
            EXPECT_LT(std::abs(uprightness(unit)), 0.35f) << "lying down";
            // Starts far above any real height so the first part replaces it. What is compared is
            // the origin of each part, not the edge of its mesh, which is why a little depth below
            // zero is allowed.
            float lowest = 1e9f;
            for (const auto* r : unit.getComponentsInChildren<engine::Component>())
                lowest = std::min(lowest, r->transform().position().y);
            EXPECT_GT(lowest, -0.35f) << "not sunk into the ground";
            world->destroy(unit);
            world->step(1.0 / 60.0);
        }
    }
    EXPECT_EQ(problems(), std::vector<std::string>{});
}
