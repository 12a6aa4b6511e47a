// Laser eyes: damage ticks and their shared cadence, beams stopping at the first thing they meet,
// the choice of target (the boss's among the heroes), and what the power gives back at its end.
#include "CastFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/LineRenderer.h"
#include "game/powers/LaserEyes.h"

using namespace kelvora_test;
using engine::Vec3;

namespace {

// The impact effect is a child that starts inactive, and the power finds it by its path inside the
// template.
const char* const kLaser = R"({"components": [{"type": "LaserEyes", "fxImpact": "./Impact"}],
                               "children": [{"name": "Impact", "active": false}]})";

// Beams stop at colliders, so the helpers here give units a body and build walls. The recorder
// turns the damage signal into a list of times and amounts.
class LaserEyesPower : public CastFixture {
protected:
    /// A unit's body as the shipped units have it: a capsule on the living-units layer.
    static void body(Kelvora::UnitCharacter& u) {
        auto& capsule = u.gameObject().addComponent<engine::CapsuleCollider>();
        // The capsule stands on the ground, its centre at half its height. Its radius of 0.45 sets
        // where a beam ends: a unit at z = 6 is met at about 5.55.
        capsule.radius = 0.45f;
        capsule.height = 1.8f;
        capsule.center = Vec3(0, 0.9f, 0);
        u.gameObject().setLayer(Kelvora::Layers::kLivingUnits);
    }
    // A caster needs eye anchors, from which the beams start, and a body like any other unit, so
    // the beams also have to get past their own owner.
    Kelvora::Hero& caster(Vec3 at = {0, 0, 0}) {
        Kelvora::Hero& h = heroAt(at);
        addEyes(h);
        body(h);
        return h;
    }
    // With 1000 hit points an enemy lives through a whole cast, so the target changes only when a
    // test kills it.
    Kelvora::Enemy& foeAt(Vec3 at, const std::string& name = "Foe") {
        Kelvora::Enemy& e = enemyAt(at, 1000.0f, name);
        body(e);
        return e;
    }
    void wallAt(Vec3 at, int layer) {
        engine::GameObject& w = world_->createObject("Wall", &map().gameObject());
        w.transform().setPosition(at);
        // The box is 0.5 thick along z, so its front face lies 0.25 before its centre. It is wide
        // and high enough to cover both eyes.
        w.addComponent<engine::BoxCollider>().size = Vec3(4, 4, 0.5f);
        w.setLayer(layer);
    }
    /// Times of the hits `unit` takes from now on, and the hit points each took.
    struct Hits {
        std::vector<double> at;
        std::vector<float> damage;
        engine::Connection listener;
    };
    // The listener keeps a plain pointer to the record and a reference to the unit, so the caller
    // must hold on to the result for as long as the unit can be hit. The record lives on the heap,
    // so its address stays the same when it is returned.
    std::unique_ptr<Hits> record(Kelvora::UnitCharacter& unit) {
        auto hits = std::make_unique<Hits>();
        Hits* h = hits.get();
        // The last known hit points are shared with the listener. Each entry is the drop since the
        // hit before, not since the start.
        auto hp = std::make_shared<float>(unit.currentHP());
        h->listener = unit.OnTakeDamage.connect([this, h, hp, &unit] {
            h->at.push_back(now());
            h->damage.push_back(*hp - unit.currentHP());
            *hp = unit.currentHP();
        });
        return hits;
    }
};

// The tick is the same for one eye and two, because the beams share one cadence. At level 2 with
// force 2 it is 0.2 x 2 x 2 = 0.8.
struct TickCase {
    const char* name;
    int eyes;
    int powerLevel;
    float force;
    float tick; // damage of one tick
};
class LaserTicks : public LaserEyesPower, public ::testing::WithParamInterface<TickCase> {};

TEST_P(LaserTicks, TicksAtMostFivePerSecondFromHalfASecondToTheGlowsEnd) {
    const TickCase& c = GetParam();
    clearStep();
    Kelvora::Hero& h = caster();
    h.force = c.force;
    // The caster comes with two anchors; cutting the list to one leaves the power a single eye to
    // fire from.
    h.eyesPos.resize(std::size_t(c.eyes));
    data().SetPowerLevel(h.nickName, 0, c.powerLevel);
    auto& foe = foeAt({0, 0, 6});
    auto hits = record(foe);
    // The start is taken just before firing, so all the times below count from the activation.
    const double start = now();
    fire<Kelvora::LaserEyes>(h, "Powers/LaserEyes", kLaser, 0);
    run(5.5);
    // From 0.5 s to 4.9 s there is room for 4.4 / 0.2 = 22 gaps and so at most 23 ticks. The lower
    // bound leaves room for ticks that come a little late because they wait for the next step.
    ASSERT_GE(hits->at.size(), 18u) << "about one tick per 0.2 s over 4.4 s";
    EXPECT_LE(hits->at.size(), 23u);
    EXPECT_GE(hits->at.front() - start, 0.5);
    EXPECT_LT(hits->at.front() - start, 0.6);
    EXPECT_LE(hits->at.back() - start, 4.9 + 1e-6) << "the beams go with the eye glows 0.1 s before the end";
    EXPECT_GT(hits->at.back() - start, 4.6);
    for (std::size_t i = 1; i < hits->at.size(); ++i)
        EXPECT_GE(hits->at[i] - hits->at[i - 1], 0.2 - 1e-6) << "one tick per dmgCD for all beams together";
    // The damage is a difference between two floats near 1000, where the spacing is about 0.00006,
    // so it can't be compared exactly.
    for (float d : hits->damage) EXPECT_NEAR(d, c.tick, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Beams, LaserTicks,
                         ::testing::Values(TickCase{"OneEye", 1, 1, 1.0f, 0.2f}, TickCase{"TwoEyes", 2, 1, 1.0f, 0.2f},
                                           TickCase{"LevelTwoForceTwo", 2, 2, 2.0f, 0.8f}),
                         [](const auto& c) { return std::string(c.param.name); });

// The end points come from the near surface of what is met: 3 - 0.25 = 2.75 for a wall, 3 - 0.45 =
// 2.55 for an ally's capsule, and 6 - 0.45 = 5.55 for the enemy behind decoration.
struct BlockCase {
    const char* name;
    int wallLayer;   // -1: an ally of the owner in the way instead of a wall
    bool hitsTarget; // the ray reaches the enemy behind
    float beamEndZ;  // where the beams end
};
class LaserBlocked : public LaserEyesPower, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(LaserBlocked, TheBeamsStopAtTheFirstThingTheyMeet) {
    const BlockCase& c = GetParam();
    clearStep();
    Kelvora::Hero& h = caster();
    auto& foe = foeAt({0, 0, 6});
    if (c.wallLayer >= 0) {
        // The wall stands halfway to the enemy, and only its layer differs between the cases, so
        // the layer alone decides whether the beam passes.
        wallAt({0, 1, 3}, c.wallLayer);
    } else {
        Kelvora::Hero& ally = heroAt({0, 0, 3}, "Ally");
        body(ally);
    }
    auto& laser = fire<Kelvora::LaserEyes>(h, "Powers/LaserEyes", kLaser, 0);
    // Two seconds is well inside the time the beams burn, so they are still there to be measured.
    run(2.0);
    EXPECT_EQ(foe.currentHP() < 1000.0f, c.hitsTarget);
    ASSERT_EQ(laser.lasers.size(), 2u);
    for (const auto& beam : laser.lasers) {
        ASSERT_TRUE(beam.alive());
        EXPECT_TRUE(beam->gameObject().activeSelf()) << "drawn while it meets something";
        // The tolerance allows for the eyes sitting 0.1 to either side, where a round body is met
        // slightly farther back.
        EXPECT_NEAR(beam->position(1).z, c.beamEndZ, 0.05f);
        EXPECT_EQ(beam->position(0), beam->gameObject().transform().parent()->position()) << "from its eye";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blockers, LaserBlocked,
    ::testing::Values(BlockCase{"AWall", Kelvora::Layers::kStatic, false, 2.75f},
                      BlockCase{"ARiseOfTheGround", Kelvora::Layers::kGround, false, 2.75f},
                      BlockCase{"AnAllyOfTheOwner", -1, false, 2.55f},
                      BlockCase{"DecorationIsSeenThrough", Kelvora::Layers::kDecoration, true, 5.55f}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(LaserEyesPower, WhenTheTargetDiesTheClosestRemainingEnemyIsAimedAtInTheNextPhysicsStep) {
    clearStep();
    Kelvora::Hero& h = caster();
    auto& first = foeAt({0, 0, 6}, "First");
    // From the caster the second enemy is about 8.9 away and the third about 10.8, so the second
    // is next in line.
    auto& second = foeAt({4, 0, 8}, "Second");
    foeAt({-6, 0, 9}, "Third");
    auto& laser = fire<Kelvora::LaserEyes>(h, "Powers/LaserEyes", kLaser, 0);
    run(1.0);
    EXPECT_EQ(laser.currentTarget(), &first);
    first.TakeDamages(5000.0f);
    // This short run covers a physics step, and the new target and the turn towards it have to be
    // there already.
    run(0.03);
    EXPECT_EQ(laser.currentTarget(), &second);
    EXPECT_NEAR(glm::dot(h.transform().forward(), glm::normalize(Vec3(4, 0, 8))), 1.0f, 1e-4f) << "turned to it";
    const float hp = second.currentHP();
    run(0.5);
    EXPECT_LT(second.currentHP(), hp);
}

TEST_F(LaserEyesPower, TheOwnerStandsWithRedEyesAndTheAimStopsAtCharactersUntilTheEnd) {
    clearStep();
    Kelvora::Hero& h = caster();
    foeAt({0, 0, 6});
    // A colour that is neither the default nor red makes it plain whether the old colour came back
    // or was replaced by another.
    eyeMaterial->setColor(engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
    h.Activate();
    // The copy destroys itself at the end, so it is held by a handle that can be asked about it
    // afterwards.
    engine::Handle<Kelvora::LaserEyes> laser(&fire<Kelvora::LaserEyes>(h, "Powers/LaserEyes", kLaser, 0));
    EXPECT_FALSE(player().rayIgnoreChara);
    EXPECT_FALSE(h.isActive);
    run(0.6);
    for (const auto& eye : h.eyesPos) {
        auto& eyeRenderer = *eye->getComponent<engine::MeshRenderer>();
        EXPECT_EQ(eyeRenderer.material->color(), engine::Color(1, 0, 0, 1)) << "red after 0.5 s";
    }
    // The eyes of both anchors were given this one material. Painting it would redden everything
    // else that uses it, so the red has to be on a material of the eye's own.
    EXPECT_EQ(eyeMaterial->color(), engine::Color(0.1f, 0.2f, 0.3f, 1.0f)) << "the shared material is left alone";
    EXPECT_TRUE(laser.alive());
    // The clock stands at 5.1 s, just past the end. The eyes are given a further 0.6 s to return
    // to their colour.
    run(4.5);
    EXPECT_FALSE(laser.alive()) << "the copy destroys itself";
    EXPECT_TRUE(player().rayIgnoreChara);
    EXPECT_TRUE(h.isActive);
    run(0.6);
    for (const auto& eye : h.eyesPos)
        EXPECT_EQ(eye->getComponent<engine::MeshRenderer>()->material->color(), engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
}

TEST_F(LaserEyesPower, TheBossAimsAtTheClosestHeroAndItsBeamsHurtHeroesOnly) {
    clearStep();
    Kelvora::Hero& boss = bossAt({0, 0, 0});
    addEyes(boss);
    body(boss);
    // At 5 away the ally would win a search that took in both sides; the nearest hero is 6 away.
    auto& ally = foeAt({5, 0, 0}, "Ally"); // closer than any hero, on the boss's side
    Kelvora::Hero& near = heroAt({0, 0, 6}, "Near");
    body(near);
    heroAt({0, 0, 9}, "Far");
    auto& laser = fireDark<Kelvora::LaserEyes>(boss, "Powers/LaserEyes", kLaser);
    run(2.0);
    EXPECT_EQ(laser.currentTarget(), &near);
    EXPECT_LT(near.currentHP(), near.maxHP());
    EXPECT_FLOAT_EQ(ally.currentHP(), 1000.0f);
}

TEST_F(LaserEyesPower, AnOwnerKilledMidwayGivesTheAimItsUsualRuleBack) {
    clearStep();
    Kelvora::Hero& h = caster();
    foeAt({0, 0, 6});
    fire<Kelvora::LaserEyes>(h, "Powers/LaserEyes", kLaser, 0);
    run(1.0);
    ASSERT_FALSE(player().rayIgnoreChara);
    h.Die();
    // No frame runs after the death, so the rule has to be given back by the death itself and
    // can't wait for the normal end, which would otherwise leave the player's aim changed.
    EXPECT_TRUE(player().rayIgnoreChara);
}

TEST_F(LaserEyesPower, WithNoEyeAnchorsItOnlyHoldsTheOwnerForItsDuration) {
    clearStep();
    // This hero is made without the caster helper, so it has no eye anchors, and with none there
    // are no beams to create.
    Kelvora::Hero& h = heroAt({0, 0, 0});
    auto& foe = foeAt({0, 0, 6});
    h.Activate();
    auto& laser = fire<Kelvora::LaserEyes>(h, "Powers/LaserEyes", kLaser, 0);
    EXPECT_TRUE(laser.lasers.empty());
    // The owner is held until 5 s, checked at 4.9 and 5.1 s, so the duration runs even with
    // nothing to fire.
    run(4.9);
    EXPECT_FALSE(h.isActive);
    EXPECT_FLOAT_EQ(foe.currentHP(), 1000.0f);
    run(0.2);
    EXPECT_TRUE(h.isActive);
}

TEST_F(LaserEyesPower, AHeroCarryingLaserEyesWithoutEyeAnchorsIsRefusedAtLoad) {
    // The hero templates name the power and the death effect by path, so both are written before
    // any hero is loaded.
    writeTemplate("Powers/LaserEyes", kLaser);
    writeTemplate("Fx/Die", R"({"name": "Die"})");
    // The eyes text is placed after the powers text inside the Hero component and so brings its
    // own leading comma. The child Eye is there in all three templates, so having such a child is
    // not enough; the hero has to list it.
    const auto hero = [](const std::string& powers, const std::string& eyes) {
        return R"({"components": [{"type": "Hero", "nickName": "Seer", "fxDie": "Fx/Die", )" + powers + eyes +
               R"(}, {"type": "NavMeshAgent"}, {"type": "Animator"}], "children": [{"name": "Eye"}]})";
    };
    writeTemplate("Heroes/BlindButton", hero(R"("powers": ["Powers/LaserEyes"])", ""));
    writeTemplate("Heroes/BlindEntry", hero(R"("entryPower": "Powers/LaserEyes")", ""));
    // The same power with an anchor listed loads, which ties the two refusals to the missing
    // anchors.
    writeTemplate("Heroes/Seer", hero(R"("powers": ["Powers/LaserEyes"])", R"(, "eyesPos": ["./Eye"])"));
    EXPECT_NE(loadError("Heroes/BlindButton").find("Hero has a powers[0] LaserEyes that needs eyesPos"), std::string::npos)
        << loadError("Heroes/BlindButton");
    EXPECT_NE(loadError("Heroes/BlindEntry").find("Hero has an entryPower LaserEyes that needs eyesPos"), std::string::npos);
    EXPECT_EQ(loadError("Heroes/Seer"), "");
}

} // namespace
