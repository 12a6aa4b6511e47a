// How enemies react to what heroes do: an untouchable target, a death in the middle of a hit blink.
#include "UnitFixture.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using namespace kelvora_test;

namespace {

class EnemyReactions : public UnitFixture {
protected:
    void SetUp() override {
        UnitFixture::SetUp();
        clearStep();
    }
};

TEST_F(EnemyReactions, AnEnemyFacingAnUntouchableHeroTurnsToAnotherAndStrikesIt) {
    auto& untouchable = heroAt({0, 0, 1}, "Near");
    auto& other = heroAt({0, 0, 4}, "Far");
    untouchable.SetIntouchable(30.0f);
    auto& e = enemyAt({0, 0, 0});
    e.range = 5.0f;
    e.Activate();
    e.ForceTarget(&untouchable.gameObject());
    run(3.0 / 60.0);
    EXPECT_EQ(e.target(), &other.gameObject()) << "the untouchable hero is no candidate at the attack start";
    const float hp = other.currentHP();
    e.DealDamages(); // the attack's hit
    EXPECT_LT(other.currentHP(), hp);
}

TEST_F(EnemyReactions, AnEnemyKilledDuringItsHitBlinkEndsGrey) {
    auto& e = enemyAt({0, 0, 10}, 5.0f);
    auto& body = world_->createObject("Body", &e.gameObject()).addComponent<engine::MeshRenderer>();
    body.material = std::make_shared<engine::Material>();
    body.material->setColor(engine::Color(1, 0, 0, 1));
    e.TakeDamages(1.0f); // the blink: toward white, back to red from 0.25 s
    run(0.1);
    e.TakeDamages(10.0f); // dead within the blink
    run(1.0);
    const engine::Color c = body.sharedMaterial()->color();
    EXPECT_NEAR(c.r, 0.5f, 0.02f);
    EXPECT_NEAR(c.g, 0.5f, 0.02f);
    EXPECT_NEAR(c.b, 0.5f, 0.02f) << "the dead read as dead";
}

} // namespace
