/*
 * Pins down the conventions of Transform and of the World calls that place or look up objects. The
 * tests create their objects in a World of their own, set a pose through one accessor and read it
 * back through others, so setters and getters are checked against each other. Poses depend on one
 * another through the parent chain, so the expected numbers assume a left-handed frame with +Z
 * forward, +Y up and right equal to up cross forward.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct EulerCase {
    Vec3 euler;
    Vec3 forward;
    Vec3 up;
};

TEST(Transform, EulerAnglesFollowTheZThenXThenYConvention) {
    const float s30 = std::sin(radians(30)), c30 = std::cos(radians(30));
    // The last row fixes the order: pitch 30 turns forward (0, 0, 1) into (0, -0.5, 0.866), then
    // yaw 90 carries +Z onto +X, giving (0.866, -0.5, 0). Yaw first and pitch about the world X
    // axis after it would leave forward at (1, 0, 0).
    const EulerCase cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{30, 0, 0}, {0, -s30, c30}, {0, c30, s30}},   // positive pitch looks down
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},            // positive yaw turns right seen from above
        {{0, -90, 0}, {-1, 0, 0}, {0, 1, 0}},
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},           // roll leaves forward alone
        {{30, 90, 0}, {c30, -s30, 0}, {s30, c30, 0}},  // pitch applied before yaw
    };
    World world;
    Transform& t = world.createObject("T").transform();
    for (const auto& c : cases) {
        t.setEulerAngles(c.euler);
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        expectNear(t.forward(), c.forward);
        expectNear(t.up(), c.up);
        expectNear(glm::cross(t.up(), t.forward()), t.right());
    }
}

TEST(Transform, AnEulerRotationCacheGivesQuatFromEulerBitForBit) {
    // Angles as an animated channel feeds them: some axes held, some moving, a value repeated, a sign
    // of zero flipped (sin(-0) is -0), a turn back to earlier angles and a NaN.
    const float nan = std::nanf("");
    const Vec3 sequence[] = {
        {0, 0, 0},    {0, 0, 0},     {10, 0, 0},   {10, 0, 0},    {10, 25, 0},     {12.5f, 25, 0},
        {12.5f, 25, -3}, {-0.0f, 25, -3}, {0.0f, 25, -3}, {0.0f, -0.0f, -3}, {10, 0, 0}, {400, -720, 1e-30f},
        {nan, 5, 5},  {nan, 5, 5},   {1, 5, 5},    {0, 0, 0},
    };
    // Compares raw bits because float equality is wrong here in both directions: a NaN differs
    // from itself, while -0 equals 0. The copy relies on Quat being four packed 32-bit floats.
    const auto bits = [](const Quat& q) {
        std::uint32_t b[4];
        std::memcpy(b, &q, sizeof b);
        return std::vector<std::uint32_t>(b, b + 4);
    };
    // One cache serves the whole sequence, so every call meets the state the previous angles left
    // behind. A cache made anew inside the loop would never exercise reuse.
    EulerRotationCache cache;
    for (const Vec3& e : sequence) {
        SCOPED_TRACE(testing::Message() << "euler " << e.x << "," << e.y << "," << e.z);
        EXPECT_EQ(bits(cache.rotation(e)), bits(quatFromEuler(e)));
    }
}

TEST(Transform, ReadingEulerAnglesGivesValuesInZeroTo360) {
    const std::pair<Vec3, Vec3> cases[] = {
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{0, 450, 0}, {0, 90, 0}},
        {{-10, -20, -30}, {350, 340, 330}},
    };
    World world;
    Transform& t = world.createObject("T").transform();
    for (const auto& [in, out] : cases) {
        t.setLocalEulerAngles(in);
        const Vec3 read = t.localEulerAngles();
        SCOPED_TRACE(testing::Message() << "in " << in.x << "," << in.y << "," << in.z);
        expectNear(read, out, 1e-3f);
        // The range is half-open and needs its own check: within the tolerance above, 360 would
        // pass for 359.9995 and a tiny negative angle for 0.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(read[i], 0.0f);
            EXPECT_LT(read[i], 360.0f);
        }
    }
}

TEST(Transform, ParentChangesKeepTheWorldPoseUnlessAskedOtherwise) {
    World world;
    GameObject& parent = world.createObject("Parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = world.createObject("Child");
    child.transform().setPosition({10, 0, 5});

    // By default the world pose stays and the local one is worked out: the offset (0, 0, 5) with
    // the yaw of 90 undone is (-5, 0, 0), and divided by the scale 2 it is (-2.5, 0, 0).
    child.transform().setParent(&parent.transform());
    expectNear(child.transform().position(), {10, 0, 5});
    expectNear(child.transform().localPosition(), {-2.5f, 0, 0});
    expectNear(child.transform().forward(), {0, 0, 1});

    GameObject& other = world.createObject("Other");
    other.transform().setLocalPosition({1, 0, 0});
    // With false the local pose stays and the world one changes: (1, 0, 0) scaled to (2, 0, 0),
    // yawed to (0, 0, -2), then added to the parent's (10, 0, 0).
    other.transform().setParent(&parent.transform(), false);
    expectNear(other.transform().localPosition(), {1, 0, 0});
    expectNear(other.transform().position(), {10, 0, -2});

    parent.transform().setPosition({0, 0, 0});
    expectNear(child.transform().position(), {0, 0, 5}); // children follow their parent
}

TEST(Transform, LookAtKeepsWorldUp) {
    World world;
    Transform& t = world.createObject("T").transform();
    t.setPosition({0, 10, 0});
    // The argument is a point, not a direction, so the position has to be set first. Ten down over
    // ten forward makes a pitch of 45, positive because it looks down.
    t.lookAt(Vec3(0, 0, 10));
    expectNear(t.forward(), glm::normalize(Vec3(0, -10, 10)));
    EXPECT_NEAR(t.right().y, 0.0f, 1e-5f) << "no roll";
    EXPECT_NEAR(t.eulerAngles().x, 45.0f, 1e-3f);
}

TEST(Transform, InstantiateKeepsTheTemplatePoseAsLocalOrSetsTheWorldPose) {
    World world;
    GameObject& proto = world.createPrototype("P");
    proto.transform().setLocalPosition({1, 2, 3});
    GameObject& parent = world.createObject("Parent");
    parent.transform().setPosition({10, 0, 0});

    GameObject& a = world.instantiate(proto, &parent);
    expectNear(a.transform().localPosition(), {1, 2, 3});
    expectNear(a.transform().position(), {11, 2, 3});

    // A pose passed in is a world pose even with a parent given, so the template's (1, 2, 3) and
    // the parent's offset of 10 must not show in the result.
    GameObject& b = world.instantiate(proto, Vec3(5, 5, 5), quatFromEuler({0, 90, 0}), &parent);
    expectNear(b.transform().position(), {5, 5, 5});
    expectNear(b.transform().forward(), {1, 0, 0});
    EXPECT_EQ(b.parent(), &parent);
}

TEST(Transform, LookupsInChildrenIncludeTheObjectAndSkipInactiveUnlessAsked) {
    World world;
    GameObject& root = world.createObject("Root");
    GameObject& a = world.createObject("A", &root);
    GameObject& b = world.createObject("B", &a);
    world.createObject("C", &root);
    b.setActive(false);
    EXPECT_EQ(root.findChild("A/B"), &b);
    EXPECT_EQ(world.find("B"), nullptr) << "find sees active objects only";
    EXPECT_EQ(world.find("Root/A"), &a);
    std::vector<std::string> order;
    // Parents come before their children and a branch is finished before the next sibling; going
    // level by level would put C before B. The inactive B is visited too.
    root.forEachInHierarchy([&](GameObject& o) { order.push_back(o.name()); });
    EXPECT_EQ(order, (std::vector<std::string>{"Root", "A", "B", "C"})) << "hierarchy order";
    EXPECT_EQ(b.transform().siblingIndex(), 0u);
    EXPECT_EQ(world.find("C")->transform().siblingIndex(), 1u);
}

} // namespace
