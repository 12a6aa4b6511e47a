// The render registry's lists: O(1) add and remove that keep the order items went live in (the
// renderer reads it: the first light is the sun, cameras of equal depth and draws of equal distance
// go in that order).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderRegistry.h"

using namespace engine;

namespace {

struct Slotted {
    friend class RenderList<Slotted>;
    RenderListSlot renderSlot_;
};

/// Random adds, removes (of listed and unlisted items, repeated adds) and reads, checked against a
/// plain vector kept the old way (find, push_back, erase from the middle).
template <class T>
void matchesAPlainOrderedList(unsigned seed) {
    std::vector<T> pool(64);
    RenderList<T> list;
    std::vector<T*> expected;
    std::mt19937 rng(seed);
    for (int step = 0; step < 4000; ++step) {
        T* item = &pool[rng() % pool.size()];
        const auto at = std::find(expected.begin(), expected.end(), item);
        switch (rng() % 5) {
        case 0:
        case 1:
            list.add(item);
            if (at == expected.end()) expected.push_back(item);
            break;
        case 2:
        case 3:
            list.remove(item);
            if (at != expected.end()) expected.erase(at);
            break;
        default: // reads squeeze the holes out; they must not change what is listed
            ASSERT_EQ(list.size(), expected.size()) << "step " << step;
            ASSERT_TRUE(std::equal(list.begin(), list.end(), expected.begin(), expected.end())) << "step " << step;
        }
        ASSERT_EQ(list.contains(item), std::find(expected.begin(), expected.end(), item) != expected.end());
    }
    ASSERT_TRUE(std::equal(list.begin(), list.end(), expected.begin(), expected.end()));
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(list[i], expected[i]);
}

} // namespace

TEST(RenderList, KeepsTheOrderItemsWereAddedInThroughAddsRemovesAndReads) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        matchesAPlainOrderedList<Slotted>(seed);
    }
}

TEST(RenderList, RenderersComeAndGoWithTheirObjectsAndACloneIsListedOnItsOwn) {
    World world;
    installRenderComponents(world);
    const RenderList<MeshRenderer>& meshes = world.services().get<RenderRegistry>().meshes;
    std::vector<MeshRenderer*> made;
    for (int i = 0; i < 5; ++i) {
        auto& r = world.createObject("Part").addComponent<MeshRenderer>();
        r.mesh = MeshGenerator::box({1, 1, 1});
        made.push_back(&r);
    }
    world.step(1.0 / 60.0);
    ASSERT_TRUE(std::equal(meshes.begin(), meshes.end(), made.begin(), made.end()));

    made[1]->gameObject().setActive(false);
    made[3]->setEnabled(false);
    EXPECT_EQ((std::vector<MeshRenderer*>(meshes.begin(), meshes.end())),
              (std::vector<MeshRenderer*>{made[0], made[2], made[4]}));
    made[1]->gameObject().setActive(true); // back at the end: it went live again last
    GameObject& copy = world.instantiate(made[0]->gameObject());
    auto* copied = copy.getComponent<MeshRenderer>();
    ASSERT_NE(copied, nullptr);
    world.destroy(made[2]->gameObject());
    world.step(1.0 / 60.0);
    EXPECT_EQ((std::vector<MeshRenderer*>(meshes.begin(), meshes.end())),
              (std::vector<MeshRenderer*>{made[0], made[4], made[1], copied}));
    made[0]->setEnabled(false);
    EXPECT_TRUE(meshes.contains(copied)) << "the copy's slot is its own";
    EXPECT_FALSE(meshes.contains(made[0]));
}
