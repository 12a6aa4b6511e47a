// Summoning: when creatures appear and the portal closes, where they appear (the aim point, for the
// boss too), how long they stay, the owner's casting, and what the owner's death leaves on the map.
#include "CastFixture.h"

#include <set>

#include "game/player/Character.h"
#include "game/powers/Summoning.h"

using namespace kelvora_test;
using engine::Vec3;

namespace {

// Fires summoning powers in a running world and follows them over time: the portal opens at once,
// the first creature comes 2 s later, the rest at their delay. The tests build a template from a
// JSON fragment, fire it, then alternate run with looks at the creatures and the portal. Times add
// up from the firing, so changing one run shifts the checks after it in that test.
class SummoningPower : public CastFixture {
protected:
    // The base set-up comes first because the templates go into the content folder of the world it
    // brings up.
    void SetUp() override {
        CastFixture::SetUp();
        writeTemplate("Units/Imp", creatureJson());
        writeTemplate("Fx/Portal", R"({"name": "Portal"})");
        clearStep();
        enemyAt({0, 0, 30}, 1000.0f); // something for the creatures to walk to
    }

    Kelvora::Summoning& summon(Kelvora::Hero& owner, const std::string& fields) {
        return fire<Kelvora::Summoning>(owner, "Powers/Summoning", json(fields), 0);
    }
    // The fragment is pasted right after the last value, so it must be empty or begin with a
    // comma.
    static std::string json(const std::string& fields) {
        return R"({"components": [{"type": "Summoning", "summonTemplate": "Units/Imp", "fxPointer": "Fx/Portal")" +
               fields + "}]}";
    }

    // Walks whole hierarchies, so a creature under another object counts too. One marked for
    // destruction is skipped, as it may still be in the scene.
    std::vector<Kelvora::Creature*> creatures() const {
        std::vector<Kelvora::Creature*> out;
        for (engine::GameObject* root : world_->rootObjects())
            root->forEachInHierarchy([&](engine::GameObject& o) {
                if (auto* c = o.getComponent<Kelvora::Creature>(); c && !o.isPendingDestroy()) out.push_back(c);
            });
        return out;
    }
    Vec3 aim() { return player()._pointerPos(); }
};

struct ScheduleCase {
    const char* name;
    int nbSummons;
    float delayPerSummon;
    std::vector<double> appearAt; // seconds after the activation
    double portalClosesAt;        // it is gone 1 s later
};
class SummoningSchedule : public SummoningPower, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(SummoningSchedule, CreaturesAppearOnTimeAndThePortalClosesAfterTheLast) {
    const ScheduleCase& c = GetParam();
    Kelvora::Hero& h = heroAt({0, 0, 0});
    const double start = now();
    auto& s = summon(h, R"(, "range": 2, "nbSummons": )" + std::to_string(c.nbSummons) +
                            R"(, "delayPerSummon": )" + std::to_string(c.delayPerSummon));
    std::vector<double> appeared;
    std::set<std::pair<float, float>> spots;
    // A handle, because the loop outlives the portal and alive must still have an answer after it
    // is destroyed.
    engine::Handle<engine::GameObject> portal(s.portal());
    ASSERT_TRUE(portal.alive());
    while (now() - start < c.portalClosesAt + 1.2) {
        run(kFrame);
        const auto out = creatures();
        // Entries past the known count are the new ones. This counts each creature once only while
        // none leaves and new ones come last in the walk.
        for (std::size_t i = appeared.size(); i < out.size(); ++i) {
            appeared.push_back(now() - start);
            const Vec3 p = out[i]->transform().position();
            EXPECT_LE(std::abs(p.x - aim().x), 2.0f);
            EXPECT_LE(std::abs(p.z - aim().z), 2.0f);
            spots.insert({p.x, p.z});
        }
        const double t = now() - start;
        // Half a frame either way picks the sample nearest the wanted moment; an exact comparison
        // of summed frame times could miss it.
        if (std::abs(t - (c.portalClosesAt - 0.05)) < kFrame / 2) {
            EXPECT_FLOAT_EQ(portal->transform().localScale().x, 1.0f) << "open until the last creature";
        }
        if (std::abs(t - (c.portalClosesAt + 0.5)) < kFrame / 2) {
            ASSERT_TRUE(portal.alive());
            EXPECT_LT(portal->transform().localScale().x, 1.0f) << "closing";
        }
        if (std::abs(t - (c.portalClosesAt + 0.95)) < kFrame / 2) {
            EXPECT_TRUE(portal.alive());
        }
    }
    EXPECT_FALSE(portal.alive()) << "gone 1 s after it began to close";
    ASSERT_EQ(appeared.size(), c.appearAt.size());
    // The tolerance is 0.025 s, since a creature is seen only after the frame in which it came.
    for (std::size_t i = 0; i < appeared.size(); ++i) EXPECT_NEAR(appeared[i], c.appearAt[i], 1.5 * kFrame) << i;
    EXPECT_EQ(spots.size(), appeared.size()) << "each at its own drawn spot";
    EXPECT_FALSE(s.summoning());
}

// The portal closes with the last creature, at 2 + (n - 1) × delay: three at 0.5 s give 2 + 2 ×
// 0.5 = 3. A count of 0 acts as 1.
INSTANTIATE_TEST_SUITE_P(
    Counts, SummoningSchedule,
    ::testing::Values(ScheduleCase{"NoneAskedStillOne", 0, 0.5f, {2.0}, 2.0},
                      ScheduleCase{"One", 1, 0.5f, {2.0}, 2.0},
                      ScheduleCase{"ThreeHalfASecondApart", 3, 0.5f, {2.0, 2.5, 3.0}, 3.0},
                      ScheduleCase{"FourAtOnce", 4, 0.0f, {2.0, 2.0, 2.0, 2.0}, 2.0}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(SummoningPower, TheOwnerFacesTheAimWhileCastingAndWalksAgainAtEndSummoningWhateverIsStillToCome) {
    Kelvora::Hero& h = heroAt({5, 0, 0});
    h.Activate();
    auto& s = summon(h, R"(, "nbSummons": 3, "delayPerSummon": 0.5)");
    EXPECT_FALSE(h.isActive);
    EXPECT_TRUE(s.summoning());
    run(0.5);
    // Height is removed before comparing, as the owner stays upright; a dot product of 1 between
    // unit vectors means the same direction.
    const Vec3 toAim = aim() - h.transform().position();
    EXPECT_NEAR(glm::dot(glm::normalize(Vec3(toAim.x, 0, toAim.z)), h.transform().forward()), 1.0f, 1e-4f);
    EXPECT_NEAR(h.transform().forward().y, 0.0f, 1e-5f) << "upright";
    // 0.5 + 1.55 = 2.05 s: past the release, before the second creature at 2.5 s.
    run(1.55);
    EXPECT_TRUE(h.isActive) << "released at 2 s";
    EXPECT_FALSE(s.summoning());
    EXPECT_EQ(creatures().size(), 1u) << "with two creatures still to come";
}

TEST_F(SummoningPower, ThePortalAndTheLaterCreaturesFollowTheAim) {
    Kelvora::Hero& h = heroAt({0, 0, 0});
    auto& s = summon(h, R"(, "nbSummons": 2, "delayPerSummon": 1)");
    run(0.5);
    const Vec3 before = aim();
    EXPECT_EQ(s.portal()->transform().position(), before + Vec3(0, 0.01f, 0));
    run(1.6);
    ASSERT_EQ(creatures().size(), 1u);
    EXPECT_EQ(creatures()[0]->transform().position(), before) << "range 0: on the aim point";
    player().Character()->transform().setPosition(player().Character()->transform().position() + Vec3(3, 0, 0));
    run(0.1);
    const Vec3 after = aim();
    // If the aim had not moved, the checks below would pass without showing that anything follows
    // it.
    ASSERT_NEAR(after.x, before.x + 3.0f, 1e-3f);
    EXPECT_EQ(s.portal()->transform().position(), after + Vec3(0, 0.01f, 0));
    run(0.9);
    ASSERT_EQ(creatures().size(), 2u);
    EXPECT_LT(glm::length(creatures()[1]->transform().position() - after), 1e-4f);
}

// With no extra fields one creature comes without spread, so its position can be compared with the
// aim point directly.
TEST_F(SummoningPower, TheBossCopySummonsAtThePlayersAimPointToo) {
    Kelvora::Hero& boss = bossAt({10, 0, 10});
    fireDark<Kelvora::Summoning>(boss, "Powers/Summoning", json(""));
    run(2.1);
    ASSERT_EQ(creatures().size(), 1u);
    EXPECT_LT(glm::length(creatures()[0]->transform().position() - aim()), 1e-4f);
}

TEST_F(SummoningPower, EachCreatureGrowsIntoViewWithItsSpawnEffectAndShrinksAwayAfterItsDuration) {
    writeTemplate("Units/BigImp", creatureJson(2.0f));
    writeTemplate("Fx/Puff", R"({"name": "Puff"})");
    Kelvora::Hero& h = heroAt({0, 0, 0});
    fire<Kelvora::Summoning>(h, "Powers/BigSummoning", R"({"components": [{"type": "Summoning",
        "summonTemplate": "Units/BigImp", "tweening": true, "duration": 1, "fxSpawn": "Fx/Puff", "fxSize": 0.5}]})", 0);
    run(2.0 + 2 * kFrame);
    ASSERT_EQ(creatures().size(), 1u);
    engine::Handle<engine::GameObject> imp(creatures()[0]->gameObject());
    EXPECT_LT(imp->transform().localScale().x, 1.0f) << "grows from 0.01";
    engine::GameObject* puff = map().gameObject().findChild("Puff");
    ASSERT_NE(puff, nullptr) << "under the map";
    EXPECT_LT(glm::length(puff->transform().position() - (imp->transform().position() + Vec3(0, 2, 0))), 1e-4f)
        << "one creature-scale above it";
    EXPECT_EQ(puff->transform().localScale(), Vec3(0.5f));
    run(0.6);
    EXPECT_FLOAT_EQ(imp->transform().localScale().x, 2.0f) << "to its own scale in 0.5 s";
    run(0.3);
    EXPECT_FLOAT_EQ(imp->transform().localScale().x, 2.0f) << "full size for its duration";
    run(0.35);
    ASSERT_TRUE(imp.alive());
    EXPECT_LT(imp->transform().localScale().x, 2.0f) << "shrinking after 1 s";
    run(0.3);
    EXPECT_FALSE(imp.alive()) << "gone 0.5 s later";
}

// The owner dies at 2.2 s, before the second creature due at 2.5. At 3.3 s the portal has had its
// 1 s to close and the later moments have passed, while the first creature remains until 3.5.
TEST_F(SummoningPower, AnOwnerKilledMidwayLeavesNoPortalOpenAndItsCreaturesStillLeaveOnTime) {
    Kelvora::Hero& h = heroAt({0, 0, 0});
    auto& s = summon(h, R"(, "duration": 1, "nbSummons": 3, "delayPerSummon": 0.5)");
    engine::Handle<engine::GameObject> portal(s.portal());
    run(2.2);
    ASSERT_EQ(creatures().size(), 1u);
    engine::Handle<engine::GameObject> imp(creatures()[0]->gameObject());
    h.Die();
    run(1.1);
    EXPECT_FALSE(portal.alive()) << "the portal closes with its owner";
    EXPECT_EQ(creatures().size(), 1u) << "no creature after the owner's death";
    run(0.4);
    EXPECT_FALSE(imp.alive()) << "the creature out leaves 1.5 s after it came";
}

// The portal template exists but holds no Creature, so the second refusal concerns the kind of
// template, not an absent file.
TEST_F(SummoningPower, ATemplateWithoutItsCreatureIsRefusedAtLoad) {
    writeTemplate("Powers/NoCreature", R"({"components": [{"type": "Summoning"}]})");
    writeTemplate("Powers/NotACreature", R"({"components": [{"type": "Summoning", "summonTemplate": "Fx/Portal"}]})");
    EXPECT_NE(loadError("Powers/NoCreature").find("Summoning needs its summonTemplate"), std::string::npos);
    EXPECT_NE(loadError("Powers/NotACreature").find("Summoning needs a summonTemplate that is a Creature"),
              std::string::npos);
}

} // namespace
