/*
 * Checks that a handle stays alive after destroy and reads null once the next step frees the
 * object.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

TEST(Handle, IsAliveUntilTheDestroyedObjectIsFreedAtTheEndOfTheFrame) {
    World world;
    GameObject& a = world.createObject("A");
    Handle<GameObject> h(a);
    world.destroy(a);
    EXPECT_TRUE(h.alive());
    world.step(1.0 / 60);
    EXPECT_FALSE(h.alive());
    EXPECT_EQ(h.get(), nullptr);
}
