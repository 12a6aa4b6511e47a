// Every hero plays as the game drives it: it drops in and fires its entry events once, answers
// each attack with its hit and then EndAttack within its cooldown, and as a hostage skips the entry.
#include "UnitWorld.h"
#include "game/units/Hero.h"

using namespace units_test;
using engine::GameObject;

namespace {

// Nothing is left unhandled: the heroes answer the entry events themselves.
const std::vector<std::string> kExpected = {};

std::vector<std::string> heroPaths() { return templatesUnder("Heroes"); }

} // namespace

class HeroAnimation : public UnitWorld {
protected:
    /// Frames until the hero stands idle after its drop-in and its entry power's cast; then holds its
    /// fight logic, which the entry power starts as it lets the hero go, so the test alone drives its
    /// animator. An active hero without a target schedules a search 3 s ahead every frame: those
    /// run out first.
    bool settle(GameObject& unit) {
        auto& anim = animator(unit);
        const bool idle = runUntil([&] { return anim.currentStateName() == "Idle"; }, 4.0);
        run(2.0); // the entry power lets the hero go a little after its cast
        unit.getComponent<Kelvora::Hero>()->Stop();
        run(3.1);
        return idle && anim.currentStateName() == "Idle";
    }
};

TEST_F(HeroAnimation, ControllersAnswerEveryParameterTheGameSets) {
    for (const std::string& path : heroPaths()) {
        SCOPED_TRACE(path);
        GameObject& hero = spawn(path);
        for (const char* name : {"Walk", "AttackID", "Attack", "Special0", "Special1", "Special2", "Special-1", "Hostage",
                                 "Deliver", "Yes", "No"})
            EXPECT_TRUE(animator(hero).hasParameter(name)) << name;
    }
}

TEST_F(HeroAnimation, DropsInFiresItsEntryEventsOnceThenStrikesWithEachAttackWithinItsCooldown) {
    for (const std::string& path : heroPaths()) {
        SCOPED_TRACE(path);
        GameObject& unit = spawn(path);
        auto& hero = *unit.getComponent<Kelvora::Hero>();
        auto& anim = animator(unit);
        auto& events = recorder(unit);
        const double placed = now();
        EXPECT_EQ(anim.speed, hero.animatorSpeed);
        run(hero.activationTime);
        EXPECT_EQ(events.named("UseEntryPower").size(), 1u);
        EXPECT_EQ(events.named("ActivateBPowers").size(), 1u);
        EXPECT_TRUE(anim.currentStateName() == "Idle" || anim.currentStateName() == "CastEntry")
            << "the drop-in is over when the hero activates: " << anim.currentStateName();
        const auto* landing = events.first("UseParticleOnGround", placed);
        ASSERT_NE(landing, nullptr) << "dust on landing";
        EXPECT_LT(events.first("UseEntryPower")->time, placed + hero.activationTime);
        ASSERT_TRUE(settle(unit));

        const bool ranged = bool(hero.projectile);
        const char* hit = ranged ? "UseProjectile" : "DealDamages";
        const char* other = ranged ? "DealDamages" : "UseProjectile";
        if (ranged)
            EXPECT_GE(hero.range, 5.0f) << "a projectile thrower shoots from afar";
        else
            EXPECT_LE(hero.range, 3.5f) << "a melee hero strikes from close by";
        for (int id = 0; id < 3; ++id) {
            SCOPED_TRACE("AttackID " + std::to_string(id));
            events.events.clear();
            const double start = now();
            anim.setInteger("AttackID", id);
            anim.setTrigger("Attack");
            const std::string state = "Attack" + std::to_string(id);
            EXPECT_TRUE(runUntil([&] { return anim.currentStateName() == state; }, 0.2)) << "the attack starts at once";
            ASSERT_TRUE(runUntil([&] { return events.first("EndAttack") != nullptr; }, 3.0)) << "EndAttack ends every attack";
            const double end = events.first("EndAttack")->time;
            ASSERT_EQ(events.named(hit).size(), 1u) << "one " << hit << " per attack";
            EXPECT_TRUE(events.named(other).empty());
            const double strike = events.first(hit)->time;
            EXPECT_GE(strike - start, 0.15) << "a wind-up that reads before the strike";
            EXPECT_LT(strike, end);
            EXPECT_LT(end - start, hero.attackCD) << "the attack is over before the next may start";
            run(0.4);
            EXPECT_TRUE(anim.currentStateName() == "Idle" || anim.currentStateName() == "Walk") << anim.currentStateName();
        }
        world->destroy(unit);
        world->step(1.0 / 60.0);
    }
    EXPECT_EQ(problems(kExpected), std::vector<std::string>{});
}

TEST_F(HeroAnimation, WalksWhileWalkIsSetAndCastsForEverySpecialTrigger) {
    for (const std::string& path : heroPaths()) {
        SCOPED_TRACE(path);
        GameObject& unit = spawn(path);
        auto& anim = animator(unit);
        const std::size_t buttons = unit.getComponent<Kelvora::Hero>()->powers.size();
        run(2.0);
        ASSERT_TRUE(settle(unit));
        anim.setBool("Walk", true);
        run(0.5);
        EXPECT_EQ(anim.currentStateName(), "Walk");
        const engine::Quat legAt = unit.findChild("Model/LegL")->transform().localRotation();
        run(0.15);
        EXPECT_GT(1.0f - std::abs(glm::dot(legAt, unit.findChild("Model/LegL")->transform().localRotation())), 1e-4f)
            << "the legs swing";
        for (int id : {0, 1, 2, -1}) {
            const std::string special = "Special" + std::to_string(id);
            // Each power the hero has plays its own clip; a trigger of a power it lacks plays the plain cast.
            const std::string cast = id < 0 ? "CastEntry" : std::size_t(id) < buttons ? "Cast" + std::to_string(id) : "Cast";
            anim.setTrigger(special);
            run(0.2);
            EXPECT_EQ(anim.currentStateName(), cast) << special;
            EXPECT_TRUE(runUntil([&] { return anim.currentStateName() == "Walk"; }, 5.0)) << "back to walking after " << special;
        }
        world->destroy(unit);
        world->step(1.0 / 60.0);
    }
    EXPECT_EQ(problems(kExpected), std::vector<std::string>{});
}

TEST_F(HeroAnimation, AHostageNeverFiresItsEntryAndCheersWhenFreed) {
    for (const std::string& path : heroPaths()) {
        SCOPED_TRACE(path);
        GameObject& unit = spawn(path);
        auto& hero = *unit.getComponent<Kelvora::Hero>();
        auto& anim = animator(unit);
        hero.SetHostage(); // as the map's hostage does right after making the copy
        run(2.5);
        EXPECT_EQ(anim.currentStateName(), "Hostage");
        EXPECT_TRUE(hero.hostageObject->activeInHierarchy());
        EXPECT_TRUE(recorder(unit).named("UseEntryPower").empty()) << "a captive fires no entry power";
        EXPECT_TRUE(recorder(unit).named("ActivateBPowers").empty());
        EXPECT_NEAR(unit.findChild("Model")->transform().localPosition().y, 0.0f, 0.3f) << "standing at its post";
        hero.Deliver();
        run(0.3);
        EXPECT_EQ(anim.currentStateName(), "Freed");
        run(1.0);
        anim.setTrigger("Yes");
        run(0.3);
        EXPECT_EQ(anim.currentStateName(), "Yes");
        run(0.5);
        EXPECT_LT(hero.hostageObject->transform().localScale().x, 0.2f) << "the bonds have shrunk away";
        world->destroy(unit);
        world->step(1.0 / 60.0);
    }
    EXPECT_EQ(problems(kExpected), std::vector<std::string>{});
}
