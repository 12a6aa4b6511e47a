// The summoned creature: its target, its strike cadence, when it stands and walks, and its content rule.
#include "CastFixture.h"

using namespace kelvora_test;
using engine::Vec3;

namespace {

// The tests below run one summoned creature or two through real frames. The suite adds nothing to
// the fixture and only gives the tests a name of their own.
class CreatureBehaviour : public CastFixture {};

TEST_F(CreatureBehaviour, NextToAnEnemyItStrikesEveryHalfSecondAQuarterSecondAfterEachStartForAQuarterPoint) {
    clearStep();
    auto& foe = enemyAt({0, 0, 10.5f}, 100.0f);
    std::vector<double> hits;
    // The listener notes the world clock at each hit, so the cadence is measured from the damage
    // itself and not from the creature's inner state.
    const engine::Connection hit = foe.OnTakeDamage.connect([&] { hits.push_back(now()); });
    Kelvora::Creature& c = creatureAt({0, 0, 10});
    const double start = now();
    run(2.0);
    ASSERT_GE(hits.size(), 3u);
    // The expected hit points follow from the number of hits recorded, so the check holds however
    // many strikes fit into the two seconds: four hits leave 99.
    EXPECT_FLOAT_EQ(foe.currentHP(), 100.0f - 0.25f * float(hits.size())) << "each hit is the flat 0.25";
    // The first attack starts in the creature's first frame (one frame after it appeared).
    EXPECT_NEAR(hits[0] - start, kFrame + 0.25, kFrame + 1e-6);
    // Strikes can only land on a frame, so each gap may differ from half a second by up to one
    // frame. The extra 1e-6 absorbs rounding.
    for (std::size_t i = 1; i < hits.size(); ++i)
        EXPECT_NEAR(hits[i] - hits[i - 1], 0.5, kFrame + 1e-6) << "gap before hit " << i;
    EXPECT_EQ(c.target(), &foe);
}

TEST_F(CreatureBehaviour, ItStandsWhileItsTargetStaysWithinOneAndAQuarterRangesAndWalksOnceFarther) {
    clearStep();
    auto& foe = enemyAt({0, 0, 10.5f});
    Kelvora::Creature& c = creatureAt({0, 0, 10});
    // The range is set before the first frame, so the first choice between striking and walking
    // already uses it.
    c.range = 2.0f;
    run(0.1);
    ASSERT_EQ(c.target(), &foe);
    auto* agent = c.agent.get();
    EXPECT_FLOAT_EQ(agent->speed, 0.0f) << "it stands while it strikes";
    struct Move {
        float distance;
        float speed;
    };
    // Range 2: standing up to 2.5 (1.25 × range), walking from there on; once walking it stays so.
    for (const Move& m : {Move{2.3f, 0.0f}, Move{2.49f, 0.0f}, Move{2.51f, 4.0f}, Move{2.3f, 4.0f}}) {
        // The target is placed relative to where the creature is now, since a walking creature may
        // have moved in the frame before.
        foe.transform().setPosition(c.transform().position() + Vec3(0, 0, m.distance));
        run(kFrame);
        EXPECT_FLOAT_EQ(agent->speed, m.speed) << "target " << m.distance << " away";
    }
    // A distance of 1.5 is inside the range of 2, and 0.6 s is longer than the half second between
    // two strikes.
    foe.transform().setPosition(c.transform().position() + Vec3(0, 0, 1.5f));
    run(0.6);
    EXPECT_FLOAT_EQ(agent->speed, 0.0f) << "back in range: it strikes and stands again";
}

TEST_F(CreatureBehaviour, CreaturesShareTheClosestEnemyAndMoveOnToTheNextWhenItDies) {
    clearStep();
    auto& near = enemyAt({0, 0, 12}, 10.0f, "Near");
    auto& far = enemyAt({0, 0, 16}, 10.0f, "Far");
    Kelvora::Creature& a = creatureAt({-1, 0, 10});
    Kelvora::Creature& b = creatureAt({1, 0, 10});
    run(kFrame);
    EXPECT_EQ(a.target(), &near);
    EXPECT_EQ(b.target(), &near);
    // The damage far exceeds the 10 hit points, so the target both creatures share is dead before
    // the next frame, in which each has to choose again.
    near.TakeDamages(100.0f);
    run(kFrame);
    EXPECT_EQ(a.target(), &far);
    EXPECT_EQ(b.target(), &far);
}

TEST_F(CreatureBehaviour, WithNoEnemyItStandsAndSearchesEveryFrameUntilOneAppears) {
    clearStep();
    Kelvora::Creature& c = creatureAt({0, 0, 10});
    run(1.0);
    EXPECT_EQ(c.target(), nullptr);
    // A second without a target has not used up the strike, so the creature is ready when an enemy
    // comes.
    EXPECT_TRUE(c.canAttack());
    auto& foe = enemyAt({0, 0, 14});
    run(kFrame);
    EXPECT_EQ(c.target(), &foe);
}

TEST_F(CreatureBehaviour, OnItsFirstFrameItJoinsTheMapWhereItStandsAndTakesItsSpeeds) {
    Kelvora::Creature& c = creatureAt({3, 0, 7});
    // The speeds are changed after the creature was made active but before its first frame. The
    // agent and the animator therefore show that the values are taken over in that frame and not
    // earlier.
    c.speed = 6.0f;
    c.animatorSpeed = 3.0f;
    EXPECT_EQ(c.transform().parent(), nullptr);
    run(kFrame);
    EXPECT_EQ(c.transform().parent(), &map().transform());
    EXPECT_EQ(c.transform().position(), Vec3(3, 0, 7));
    EXPECT_FLOAT_EQ(c.agent->speed, 6.0f);
    EXPECT_FLOAT_EQ(c.animator->speed, 3.0f);
}

TEST_F(CreatureBehaviour, ATemplateWithoutItsAgentOrAnimatorIsRefusedAtLoad) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"components": [{"type": "Creature", "animator": "."}, {"type": "Animator"}]})", "Creature needs its agent"},
        {R"({"components": [{"type": "Creature", "agent": "."}, {"type": "NavMeshAgent"}]})", "Creature needs its animator"},
    };
    int i = 0;
    for (const Case& c : cases) {
        const std::string path = "Powers/BadCreature" + std::to_string(i++);
        writeTemplate(path, c.json);
        const std::string error = loadError(path);
        EXPECT_NE(error.find(path + ".json"), std::string::npos) << "names the file: " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    // The complete template is the counter-check: it loads without a message, so the refusals
    // above come from the one missing reference in each case.
    writeTemplate("Powers/GoodCreature", creatureJson());
    EXPECT_EQ(loadError("Powers/GoodCreature"), "");
}

} // namespace
