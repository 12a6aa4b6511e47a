/*
 * Checks the tweens that move, turn, scale, shake and punch a transform, or send it along jumps
 * and paths. Most tests create objects in a fresh world, start a tween through one of the free
 * functions, step fixed frames and compare the transform with a value worked out by hand; the
 * offset track behind shakes is also inspected directly. End states are compared exactly where the
 * tween must write its final value unchanged, and with a tolerance where rounding from added
 * offsets, rotations or parent space can remain. Tweens read the transform when they start, so a
 * test sets the starting pose before its first step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/tween/OffsetTrack.h"
#include "engine/tween/TransformTweens.h"

using namespace engine;
using engine::testing::TweenWorld;

namespace {

// A power of two adds up without rounding, so 64 steps make exactly one second and sample times
// such as 0.6875 s (frame 44) fall on a frame.
constexpr double kDt = 1.0 / 64.0;

// Gives the greatest distance from the rest position over the recorded frames, or 0 when nothing
// was recorded.
float maxOffset(const std::vector<Vec3>& positions, const Vec3& rest) {
    float m = 0.0f;
    for (const Vec3& p : positions) m = std::max(m, glm::length(p - rest));
    return m;
}

/// Positions of `object` after every frame for `seconds`.
std::vector<Vec3> record(TweenWorld& w, GameObject& object, double seconds, bool local = true) {
    std::vector<Vec3> out;
    // The frame count goes to the nearest whole number, so 0.3 s (19.2 frames) records 19
    // positions. The state before the first step is not recorded.
    const long frames = std::lround(seconds / kDt);
    for (long i = 0; i < frames; ++i) {
        w.world.step(kDt);
        out.push_back(local ? object.transform().localPosition() : object.transform().position());
    }
    return out;
}

/// Where a jump from (1, 0.5, -2) to (5, 2.5, 2) of power 3 and one second stands at a time.
struct JumpSample {
    // Must be a whole number of frames, and samples must be listed in rising order, because the
    // test walks them with a single index.
    double time;
    Vec3 position;
};
struct JumpCase {
    // Becomes part of the test's name, so it has to be unique within the suite and hold only
    // letters, digits or underscores.
    const char* name;
    int jumps;
    Ease ease;
    std::vector<JumpSample> samples;
};
class Jump : public ::testing::TestWithParam<JumpCase> {};

} // namespace

TEST_P(Jump, HopsOverTheStraightLineAndLandsExactlyOnTheEndAtTheEndTime) {
    const JumpCase& c = GetParam();
    TweenWorld w;
    GameObject& o = w.world.createObject("Jumper");
    const Vec3 end(5.0f, 2.5f, 2.0f);
    o.transform().setPosition({1.0f, 0.5f, -2.0f});
    int completes = 0;
    // The end point is given in world space, and the object has no parent. Power 3 is the height
    // of each hop above the straight line, not above the start.
    tweenJump(w.tweens, o.transform(), end, 3.0f, c.jumps, 1.0f).setEase(c.ease).onComplete([&] { ++completes; });
    std::size_t next = 0;
    // Frame 64 is the one that reaches 1 s, so completion is expected in that frame and in none
    // before it.
    for (int frame = 1; frame <= 64; ++frame) {
        w.world.step(kDt);
        // The bounds test comes first because the index runs past the last sample once all have
        // been checked. After that, only the completion count is tested.
        if (next < c.samples.size() && std::abs(frame * kDt - c.samples[next].time) < 1e-9) {
            const Vec3 at = o.transform().position(), want = c.samples[next].position;
            EXPECT_NEAR(at.x, want.x, 1e-4) << "at " << c.samples[next].time << " s";
            EXPECT_NEAR(at.y, want.y, 1e-4) << "at " << c.samples[next].time << " s";
            EXPECT_NEAR(at.z, want.z, 1e-4) << "at " << c.samples[next].time << " s";
            ++next;
        }
        EXPECT_EQ(completes, frame == 64 ? 1 : 0) << "frame " << frame;
    }
    // A sample time that misses the frame grid would hold the index back and silently skip that
    // sample and the later ones; this check makes it a failure.
    EXPECT_EQ(next, c.samples.size()) << "every sample time is a frame time";
    // Exact equality holds only if the last frame writes the end point itself, with no remainder
    // of the hop height or of the interpolation.
    EXPECT_EQ(o.transform().position(), end);
}

// Worked by hand from the rule: the eased progress p moves X, Y and Z along the straight line
// (start + (end - start) * p, which carries the height change), and each of the N hops adds
// 3 * 4s(1 - s) to Y, s being the progress within the hop (p * N less its whole part).
// OutQuad: p = t(2 - t).
INSTANTIATE_TEST_SUITE_P(
    Tween, Jump,
    ::testing::Values(
        // p = t; s = t: hop heights 2.25, 3, 2.25.
        JumpCase{"OneHopLinear", 1, Ease::Linear,
                 {{0.25, {2.0f, 3.25f, -1.0f}}, {0.5, {3.0f, 4.5f, 0.0f}}, {0.75, {4.0f, 4.25f, 1.0f}}}},
        // p = 0.4375, 0.75, 0.9375; hop heights 2.953125, 2.25, 0.703125.
        JumpCase{"OneHopOutQuad", 1, kDefaultEase,
                 {{0.25, {2.75f, 4.328125f, -0.25f}}, {0.5, {4.0f, 4.25f, 1.0f}}, {0.75, {4.75f, 3.078125f, 1.75f}}}},
        // p = t; s = 0.375, 0.125 (second hop), 0.5 (second hop's top), 0.0625 (third hop).
        JumpCase{"ThreeHopsLinear", 3, Ease::Linear,
                 {{0.125, {1.5f, 3.5625f, -1.5f}},
                  {0.375, {2.5f, 2.5625f, -0.5f}},
                  {0.5, {3.0f, 4.5f, 0.0f}},
                  {0.6875, {3.75f, 2.578125f, 0.75f}}}}),
    [](const ::testing::TestParamInfo<JumpCase>& jump) { return std::string(jump.param.name); });

TEST(TransformTweens, AJumpOfOneHopPeaksAtItsPowerAboveTheMidpointHalfwayThrough) {
    TweenWorld w;
    GameObject& o = w.world.createObject("Jumper");
    tweenJump(w.tweens, o.transform(), {4, 2, 0}, 3.0f, 1, 1.0f).setEase(Ease::Linear);
    w.run(0.5, kDt);
    // The straight line from height 0 to 2 has reached 1 halfway, and the hop adds 3 * 4 * 0.5 *
    // (1 - 0.5) = 3.
    EXPECT_NEAR(o.transform().position().y, 1.0f + 3.0f, 1e-4);
    EXPECT_NEAR(o.transform().position().x, 2.0f, 1e-4);
}

TEST(TransformTweens, AShakeStaysWithinItsStrengthAndEndsExactlyAtItsStart) {
    TweenWorld w;
    GameObject& parent = w.world.createObject("Rig");
    parent.transform().setPosition({3, 1, 2});
    // The turned and shifted parent makes local and world offsets differ, so a shake applied in
    // the wrong space would not return to the right place.
    parent.transform().setEulerAngles({0, 37, 0});
    GameObject& camera = w.world.createObject("Camera", &parent);
    const Vec3 rest(0.3f, 1.7f, -4.1f);
    camera.transform().setLocalPosition(rest);
    const Vec3 worldRest = camera.transform().position();
    tweenShakePosition(w.tweens, camera.transform(), 0.5f, 0.25f);
    // Recording goes on 0.25 s beyond the end of the shake, so a late write would also show in the
    // final position.
    const auto positions = record(w, camera, 0.75);
    // The bound applies to the length of the offset and not to each axis; three axes at 0.25 each
    // would reach about 0.43.
    EXPECT_LE(maxOffset(positions, rest), 0.25f + 1e-5f);
    EXPECT_GT(maxOffset(positions, rest), 0.1f); // it did shake
    EXPECT_EQ(camera.transform().localPosition(), rest);

    tweenShakeWorldPosition(w.tweens, camera.transform(), 0.5f, Vec3(0.25f));
    w.run(0.75, kDt);
    // The local shake had to end bit for bit on its start. The world position passes through the
    // parent's rotation, so a small rounding error is allowed here.
    EXPECT_LT(glm::distance(camera.transform().position(), worldRest), 1e-5f);
}

TEST(TransformTweens, ShakesReplayWithTheWorldSeedAndDifferWithAnother) {
    // Each call builds a new world and seeds it before the shake is made, so two calls can differ
    // only through the seed.
    auto shakeWith = [](std::uint32_t seed) {
        TweenWorld w;
        w.world.random().setSeed(seed);
        GameObject& o = w.world.createObject("Camera");
        tweenShakePosition(w.tweens, o.transform(), 0.3f, 1.0f);
        return record(w, o, 0.3);
    };
    // Whole recordings are compared with exact equality: the same seed must repeat every frame,
    // not just the resting end.
    EXPECT_EQ(shakeWith(7), shakeWith(7));
    EXPECT_NE(shakeWith(7), shakeWith(8));
}

TEST(TransformTweens, ShakeDirectionsTurnRoundAndMagnitudesFadeOut) {
    Random random(99);
    const OffsetTrack track = OffsetTrack::shake(random, 1.0f, Vec3(2.0f), 10, 30.0f, true);
    const auto& keys = track.keys();
    // The two zero keys at the ends are what make the shake begin and finish without any offset.
    ASSERT_EQ(keys.size(), 12u); // rest, 10 offsets, rest
    EXPECT_EQ(keys.front(), Vec3(0.0f));
    EXPECT_EQ(keys.back(), Vec3(0.0f));
    // The loop compares neighbouring offsets and leaves out both rest keys, since a zero vector
    // has no direction to normalize.
    for (std::size_t i = 2; i + 1 < keys.size(); ++i) {
        const float cosTurn = glm::dot(glm::normalize(keys[i]), glm::normalize(keys[i - 1]));
        // A turn of at least 150 degrees has a cosine of at most about -0.866; the small margin
        // absorbs rounding.
        EXPECT_LE(cosTurn, std::cos(radians(150.0f)) + 1e-4f) << "key " << i; // within 30 degrees of straight back
        EXPECT_LT(glm::length(keys[i]), glm::length(keys[i - 1])) << "key " << i;
    }
    // The first offset has the full strength as its length. A strength of 2 on every axis gives 2,
    // not the 3.46 that the vector (2, 2, 2) itself measures.
    EXPECT_NEAR(glm::length(keys[1]), 2.0f, 1e-5);
    // A shake meant to last for ever does not allocate keys without bound.
    EXPECT_LE(OffsetTrack::shake(random, 1e7f, Vec3(1.0f), 10, 90.0f, false).keys().size(), 4098u);
}

TEST(TransformTweens, OverlappingShakesLeaveTheObjectAtItsRestPosition) {
    TweenWorld w;
    GameObject& o = w.world.createObject("Camera");
    const Vec3 rest(1, 2, 3);
    o.transform().setLocalPosition(rest);
    tweenShakePosition(w.tweens, o.transform(), 0.5f, 0.3f);
    w.run(0.2, kDt);
    tweenShakePosition(w.tweens, o.transform(), 0.5f, 0.3f); // starts while the first is mid-shake
    w.run(0.2, kDt);
    // The punch begins at about 0.4 s, while both shakes are still active. If any of them took the
    // displaced position for its rest and wrote it back at the end, the object would finish away
    // from where it began.
    tweenPunchPosition(w.tweens, o.transform(), {0, 0.5f, 0}, 0.3f);
    w.run(1.0, kDt);
    EXPECT_LT(glm::distance(o.transform().localPosition(), rest), 1e-5f);
}

TEST(TransformTweens, RotationShakesAndPunchesEndExactlyAtTheStartRotation) {
    TweenWorld w;
    GameObject& o = w.world.createObject("Head");
    const Quat rest = quatFromEuler({10, 20, 30});
    o.transform().setLocalRotation(rest);
    tweenShakeRotation(w.tweens, o.transform(), 0.4f, Vec3(30.0f));
    w.run(0.2, kDt);
    // Without this check, a shake that did nothing at all would pass the equality test below.
    EXPECT_NE(o.transform().localRotation(), rest);
    w.run(0.3, kDt);
    EXPECT_EQ(o.transform().localRotation(), rest);
    // The punches overlap in time but change rotation and scale separately, so each must bring
    // back its own start value exactly.
    tweenPunchRotation(w.tweens, o.transform(), {0, 0, 20}, 0.3f);
    tweenPunchScale(w.tweens, o.transform(), Vec3(0.2f), 0.3f);
    w.run(0.5, kDt);
    EXPECT_EQ(o.transform().localRotation(), rest);
    EXPECT_EQ(o.transform().localScale(), Vec3(1.0f));
}

TEST(TransformTweens, APathPassesThroughItsPointsAtConstantSpeedAndEndsOnTheLast) {
    TweenWorld w;
    GameObject& o = w.world.createObject("Flyer");
    const std::vector<Vec3> points = {{2, 0, 0}, {2, 0, 2}, {0, 1, 3}};
    // The path begins where the object stands, here the origin, so the listed points are only the
    // places still to be visited.
    PathSettings settings;
    settings.lookAhead = 0.01f;
    tweenPath(w.tweens, o.transform(), points, 2.0f, settings).setEase(Ease::Linear);
    const auto positions = record(w, o, 2.0, false);
    for (const Vec3& point : points) {
        float closest = 1e9f;
        for (const Vec3& p : positions) closest = std::min(closest, glm::distance(p, point));
        EXPECT_LT(closest, 0.06f) << point.x << "," << point.y << "," << point.z; // within one frame's travel
    }
    std::vector<float> steps;
    // The step from the origin to the first recorded position is not among these distances, as
    // recording begins after the first frame.
    for (std::size_t i = 1; i < positions.size(); ++i) steps.push_back(glm::distance(positions[i], positions[i - 1]));
    const auto [shortest, longest] = std::minmax_element(steps.begin(), steps.end());
    // The stretches differ in length and bend, so advancing evenly by point index would give
    // uneven steps. Keeping the ratio near 1 needs progress measured along the length of the path.
    EXPECT_LT(*longest / *shortest, 1.05f);
    EXPECT_EQ(positions.back(), points.back());
    // Look-ahead: at the end the object faces along the last stretch of the path.
    EXPECT_GT(glm::dot(o.transform().forward(), glm::normalize(Vec3(-2, 1, 1))), 0.9f);
}

TEST(TransformTweens, AClosedPathReturnsToItsStartAndSpeedBasedPathsTimeByLength) {
    TweenWorld w;
    GameObject& o = w.world.createObject("Flyer");
    o.transform().setPosition({1, 0, 1});
    PathSettings settings;
    settings.type = PathType::Linear;
    settings.closed = true;
    bool done = false;
    // The corners are (1, 0, 1), (4, 0, 1) and (4, 0, 5), and closing the path adds the side of 5
    // back to the start. With a speed-based tween the 6 is units per second, so 12 units take 2 s.
    Tween t = tweenPath(w.tweens, o.transform(), {{4, 0, 1}, {4, 0, 5}}, 6.0f, settings) // 3 + 4 + 5 = 12 units
                  .setSpeedBased()
                  .setEase(Ease::Linear)
                  .onComplete([&] { done = true; });
    w.run(1.0, kDt);
    EXPECT_NEAR(t.duration(), 2.0f, 1e-5);
    w.run(1.0, kDt);
    EXPECT_TRUE(done);
    EXPECT_EQ(o.transform().position(), Vec3(1, 0, 1));
}

TEST(TransformTweens, RotationsTurnTheShortestWayUnlessAskedToGoBeyond360) {
    TweenWorld w;
    GameObject& a = w.world.createObject("A");
    GameObject& b = w.world.createObject("B");
    tweenRotate(w.tweens, a.transform(), {0, 300, 0}, 1.0f).setEase(Ease::Linear);
    // A rotation of 720 degrees equals no rotation, so the shortest way would leave this object
    // still. The mode has to count the angles themselves, and a quarter of 720 is 180.
    tweenRotate(w.tweens, b.transform(), {0, 720, 0}, 1.0f, RotateMode::FastBeyond360).setEase(Ease::Linear);
    w.run(0.25, kDt);
    EXPECT_NEAR(a.transform().eulerAngles().y, 345.0f, 0.01f); // -60 the short way, a quarter done
    EXPECT_NEAR(b.transform().eulerAngles().y, 180.0f, 0.01f);
    w.run(0.75, kDt);
    EXPECT_NEAR(a.transform().eulerAngles().y, 300.0f, 0.01f);
    EXPECT_NEAR(b.transform().eulerAngles().y, 0.0f, 0.01f);
}

TEST(TransformTweens, LookAtTurnsToFaceThePointAndYawOnlyStaysLevel) {
    TweenWorld w;
    GameObject& hero = w.world.createObject("Hero");
    GameObject& turret = w.world.createObject("Turret");
    hero.transform().setPosition({0, 0, 0});
    turret.transform().setPosition({0, 0, 0});
    const Vec3 enemy(5, 3, 5);
    tweenLookAt(w.tweens, hero.transform(), enemy, 0.25f, LookAxis::YawOnly);
    tweenLookAt(w.tweens, turret.transform(), enemy, 0.25f);
    w.run(0.25, kDt);
    // Yaw only ignores the height of 3, leaving the flat direction (5, 0, 5), which normalizes to
    // the same vector as (1, 0, 1).
    EXPECT_NEAR(glm::dot(hero.transform().forward(), glm::normalize(Vec3(1, 0, 1))), 1.0f, 1e-5);
    EXPECT_NEAR(glm::dot(turret.transform().forward(), glm::normalize(enemy)), 1.0f, 1e-5);
    EXPECT_GT(glm::dot(turret.transform().up(), axis::up), 0.0f); // world up kept
}

TEST(TransformTweens, SingleAxisMovesLeaveTheOtherCoordinatesToOthers) {
    TweenWorld w;
    GameObject& body = w.world.createObject("Body");
    body.transform().setLocalPosition({1, 2, 3});
    // A levitation bob: local height back and forth for ever, from a start value written at once.
    tweenLocalMoveY(w.tweens, body.transform(), 2.5f, 0.5f).setEase(Ease::InOutSine).setLoops(-1, LoopType::Yoyo).setStartValue(2.0f);
    w.run(0.1, kDt);
    body.transform().setLocalPosition({7, body.transform().localPosition().y, 9}); // someone else moves x and z
    w.run(1.9, kDt); // four passes: back at the bottom
    // A tween that wrote the whole position would put x and z back to 1 and 3. Four passes of 0.5
    // s are an even number, so the height ends at its start value of 2.
    EXPECT_EQ(body.transform().localPosition(), Vec3(7, 2, 9));
}

TEST(TransformTweens, TransformTweensDieWithTheirObjectAndStopOnKillByObject) {
    TweenWorld w;
    GameObject& a = w.world.createObject("A");
    GameObject& b = w.world.createObject("B");
    Tween ta = tweenMove(w.tweens, a.transform(), {10, 0, 0}, 1.0f);
    tweenScale(w.tweens, b.transform(), 2.0f, 1.0f);
    tweenShakeRotation(w.tweens, b.transform(), 1.0f);
    w.run(0.25, kDt);
    w.world.destroy(a);
    // The count covers the scale tween and the rotation shake, which are separate tweens on the
    // same object. The move belongs to the destroyed object and is not included.
    EXPECT_EQ(w.tweens.kill(b), 2);
    const Vec3 scaleWhenKilled = b.transform().localScale();
    w.run(1.0, kDt);
    EXPECT_FALSE(ta.isActive());
    EXPECT_EQ(b.transform().localScale(), scaleWhenKilled);
    // Both ways of stopping must also remove the tweens from the manager, not just leave them
    // idle.
    EXPECT_EQ(w.tweens.activeCount(), 0u);
}

TEST(TransformTweens, SpeedBasedMovesTakeDistanceOverSpeed) {
    TweenWorld w;
    GameObject& shot = w.world.createObject("Shot");
    GameObject& target = w.world.createObject("Target");
    target.transform().setPosition({0, 0, 6});
    shot.transform().setParent(&target.transform()); // flies in the target's space: (0, 0, -6) to (0, 1, 0)
    bool arrived = false;
    Tween t = tweenLocalMove(w.tweens, shot.transform(), {0, 1, 0}, 12.0f).setSpeedBased().onComplete([&] { arrived = true; });
    w.run(0.5, kDt);
    // The distance is measured in the parent's space: 1 up and 6 forward give the root of 37,
    // about 6.08 units, or 0.507 s at 12 per second. The tween is therefore still under way after
    // 0.5 s and done by 0.55 s.
    EXPECT_NEAR(t.duration(), std::sqrt(37.0f) / 12.0f, 1e-5);
    w.run(0.05, kDt);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(shot.transform().localPosition(), Vec3(0, 1, 0));
}
