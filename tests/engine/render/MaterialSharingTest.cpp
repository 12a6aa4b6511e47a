/*
 * Checks when mesh renderers share one material and when a renderer has its own. The fixture holds
 * a world and one material, which the tests give to several renderers. A change through
 * sharedMaterial reaches the others using it, while instanceMaterial first gives the renderer a
 * private copy. The renderers belong to the fixture's world, so references to them last only as
 * long as their objects do.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"

using namespace engine;

namespace {

struct Sharing : ::testing::Test {
    Sharing() { installRenderComponents(world); }
    // Passing building copies the pointer, not the material, so every renderer made with it refers
    // to the same object as the fixture.
    MeshRenderer& renderer(const char* name, std::shared_ptr<Material> m) {
        auto& r = world.createObject(name).addComponent<MeshRenderer>();
        r.mesh = MeshGenerator::box({1, 1, 1});
        r.material = std::move(m);
        return r;
    }
    World world;
    std::shared_ptr<Material> building = std::make_shared<Material>();
};

} // namespace

TEST_F(Sharing, recolouringASharedMaterialRecoloursEveryUser) {
    MeshRenderer& a = renderer("A", building);
    MeshRenderer& b = renderer("B", building);
    // Written through one renderer and read through the other, so a hidden copy in either would
    // show.
    a.sharedMaterial()->setColor(Color(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(b.sharedMaterial()->color(), Color(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(a.sharedMaterial(), b.sharedMaterial());
}

TEST_F(Sharing, anInstanceIsAPrivateCopyMadeOnce) {
    building->setColor(Color(1, 0, 0));
    MeshRenderer& a = renderer("A", building);
    MeshRenderer& b = renderer("B", building);
    Material& own = a.instanceMaterial();
    EXPECT_EQ(own.color(), Color(1, 0, 0)) << "the copy starts with the shared look";
    EXPECT_NE(own.id(), building->id()) << "a new identity, drawn in its own batch";
    // Changed only after the copy was compared with the original. The checks that follow show that
    // neither the shared material nor its other user picks up the white.
    own.setColor(Color(1, 1, 1));
    EXPECT_EQ(building->color(), Color(1, 0, 0));
    EXPECT_EQ(b.sharedMaterial()->color(), Color(1, 0, 0));
    EXPECT_EQ(&a.instanceMaterial(), &own) << "asking again gives the same instance";
    EXPECT_TRUE(a.hasInstanceMaterial());
    EXPECT_FALSE(b.hasInstanceMaterial());

    // Going back to the shared material drops the instance; asking again makes a fresh copy.
    a.setSharedMaterial(building);
    // The old copy is gone at this point, so own must not be used any more.
    EXPECT_FALSE(a.hasInstanceMaterial());
    Material& fresh = a.instanceMaterial();
    // The earlier instance was white, so red proves a new copy of the shared material. Comparing
    // addresses would prove nothing, as freed memory may be used again.
    EXPECT_EQ(fresh.color(), Color(1, 0, 0));
}

TEST_F(Sharing, copiesOfObjectsShareWhatWasSharedAndCopyWhatWasOwn) {
    MeshRenderer& shared = renderer("Shared", building);
    MeshRenderer& owning = renderer("Owning", building);
    // Green differs from building's colour, so the copied object can only get it from the owning
    // renderer's instance.
    owning.instanceMaterial().setColor(Color(0, 1, 0));

    auto* sharedCopy = world.instantiate(shared.gameObject()).getComponent<MeshRenderer>();
    auto* owningCopy = world.instantiate(owning.gameObject()).getComponent<MeshRenderer>();
    // Compares pointers: the copied renderer must refer to the very same material, not an equal
    // one.
    EXPECT_EQ(sharedCopy->sharedMaterial(), building);
    ASSERT_TRUE(owningCopy->hasInstanceMaterial());
    EXPECT_NE(owningCopy->sharedMaterial(), owning.sharedMaterial()) << "a hit blink on the copy must not tint the original";
    EXPECT_EQ(owningCopy->sharedMaterial()->color(), Color(0, 1, 0));
}

TEST_F(Sharing, aRendererWithoutMaterialGetsAWhiteLitInstance) {
    auto& r = world.createObject("Bare").addComponent<MeshRenderer>();
    // With no material to copy from, the call must still return a usable one, so callers need no
    // check of their own.
    Material& m = r.instanceMaterial();
    EXPECT_EQ(m.color(), Color::white());
    EXPECT_EQ(m.shader, ShaderKind::Lit);
}
