/*
 * Checks that worldStateHash follows the visible state of a world: equal builds agree, and the
 * listed changes give another value. A helper builds a fresh world in fixed steps, lets a callback
 * alter it and returns its hash, which is compared with the hash of the unaltered build.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/World.h"
#include "engine/core/WorldStateHash.h"

using namespace engine;

namespace {

/// Two objects under a root, as a scene builds them; `change` alters the second world only.
std::uint64_t hashOfScene(const std::function<void(World&, GameObject& root, GameObject& a, GameObject& b)>& change) {
    // The same definition goes into each world, so two builds can differ through the callback
    // alone.
    World w(WorldDef{7});
    GameObject& root = w.createObject("Root");
    GameObject& a = w.createObject("A", &root);
    GameObject& b = w.createObject("B", &root);
    a.transform().setLocalPosition({1.0f, 2.0f, 3.0f});
    b.transform().setLocalEulerAngles({0.0f, 30.0f, 0.0f});
    // An empty std::function converts to false, so passing {} hashes the plain scene.
    if (change) change(w, root, a, b);
    return worldStateHash(w);
}

} // namespace

TEST(WorldStateHash, TheSameSceneHashesTheSameAndAnyVisibleChangeParts) {
    const std::uint64_t plain = hashOfScene({});
    EXPECT_EQ(hashOfScene({}), plain) << "built the same way: the same hash";
    // The step advances the world's clock, so elapsed time must not enter the hash.
    EXPECT_EQ(hashOfScene([](World& w, GameObject&, GameObject&, GameObject&) { w.step(1.0 / 60.0); }), plain)
        << "a frame that moves nothing changes nothing";

    struct Change {
        const char* what;
        std::function<void(World&, GameObject&, GameObject&, GameObject&)> apply;
    };
    const Change changes[] = {
        {"the last bit of a coordinate",
         [](World&, GameObject&, GameObject& a, GameObject&) {
             // The next float above 2 is about 2.4e-7 away, so any rounding of coordinates before
             // hashing would lose it.
             a.transform().setLocalPosition({1.0f, std::nextafter(2.0f, 3.0f), 3.0f});
         }},
        {"a rotation", [](World&, GameObject&, GameObject&, GameObject& b) { b.transform().setLocalEulerAngles({0.0f, 31.0f, 0.0f}); }},
        {"a scale", [](World&, GameObject&, GameObject&, GameObject& b) { b.transform().setLocalScale({1.0f, 2.0f, 1.0f}); }},
        {"an object switched off", [](World&, GameObject&, GameObject& a, GameObject&) { a.setActive(false); }},
        {"a layer", [](World&, GameObject&, GameObject& a, GameObject&) { a.setLayer(3); }},
        {"one more object", [](World& w, GameObject& root, GameObject&, GameObject&) { w.createObject("C", &root); }},
        {"the children's order", [](World&, GameObject&, GameObject& a, GameObject&) { a.transform().setAsLastSibling(); }},
    };
    // Each change gets its own world, so effects cannot add up or cancel out.
    for (const Change& c : changes) EXPECT_NE(hashOfScene(c.apply), plain) << c.what;
}
