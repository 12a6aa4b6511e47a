// A hero's projectile follows its target while it flies and leaves no listener behind.
#include "UnitFixture.h"

using namespace kelvora_test;

namespace {

class HeroProjectile : public UnitFixture {
protected:
    void SetUp() override {
        UnitFixture::SetUp();
        clearStep();
    }
    /// A shooter at the origin with a dart (any object serves as the copied template).
    Kelvora::Hero& archer() {
        auto& h = heroAt({0, 0, 0}, "Archer");
        h.projectile = &world_->createObject("Dart");
        h.projectileSpeed = 10.0f;
        return h;
    }
};

TEST_F(HeroProjectile, ALandedShotLetsGoOfItsTargetsDeathEvent) {
    auto& h = archer();
    auto& e = enemyAt({0, 0, 6}, 100.0f);
    const std::size_t before = e.OnDie.listenerCount();
    h.ForceTarget(&e.gameObject());
    for (int shot = 0; shot < 3; ++shot) h.UseProjectile();
    EXPECT_EQ(e.OnDie.listenerCount(), before + 3) << "each shot in flight watches its target";
    run(1.5);
    EXPECT_LT(e.currentHP(), 100.0f) << "the shots landed";
    EXPECT_EQ(e.OnDie.listenerCount(), before) << "and let go of the event";
}

TEST_F(HeroProjectile, AShotDestroyedInFlightLetsGoToo) {
    auto& h = archer();
    auto& e = enemyAt({0, 0, 30}, 100.0f);
    const std::size_t before = e.OnDie.listenerCount();
    h.ForceTarget(&e.gameObject());
    h.UseProjectile();
    run(0.1);
    engine::Transform* flying = e.transform().find("Dart");
    engine::GameObject* dart = flying ? &flying->gameObject() : nullptr;
    ASSERT_NE(dart, nullptr) << "the shot flies as the target's child";
    world_->destroy(*dart);
    run(0.1);
    EXPECT_EQ(e.OnDie.listenerCount(), before);
}

} // namespace
