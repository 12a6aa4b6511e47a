/*
 * Builds tweens that animate a game object's position, rotation or scale. The public functions at
 * the bottom mostly choose world or local space, an axis or a track, and pass the work to helpers
 * in the unnamed namespace. Simple moves and scales become getter/setter value tweens. The others
 * supply actions: begin reads the live pose into a shared state, apply turns progress into a pose,
 * and distance, where given, measures the way to travel. Begin therefore has to run before apply
 * and distance, which rely on what it stored.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/OffsetTrack.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

/// Reads and writes one part of an object's pose, world or local. Every call checks the handle, so
/// a closure outliving its object does nothing (the tween is dropped first anyway).
struct Pose {
    Handle<GameObject> object;
    bool local;

    // Reads through the handle on each call. Without an object it yields the origin, so callers
    // can go on computing without a check of their own; the setter then drops the result.
    Vec3 position() const {
        GameObject* o = object.get();
        return !o ? Vec3(0.0f) : local ? o->transform().localPosition() : o->transform().position();
    }
    void setPosition(const Vec3& p) const {
        if (GameObject* o = object.get()) local ? o->transform().setLocalPosition(p) : o->transform().setPosition(p);
    }
    Quat rotation() const {
        GameObject* o = object.get();
        return !o ? Quat(1, 0, 0, 0) : local ? o->transform().localRotation() : o->transform().rotation();
    }
    void setRotation(const Quat& q) const {
        if (GameObject* o = object.get()) local ? o->transform().setLocalRotation(q) : o->transform().setRotation(q);
    }
    // Ignores `local`: scale is read and written as the local scale in both spaces.
    Vec3 scale() const {
        GameObject* o = object.get();
        return o ? o->transform().localScale() : Vec3(1.0f);
    }
    void setScale(const Vec3& s) const {
        if (GameObject* o = object.get()) o->transform().setLocalScale(s);
    }
};

Pose poseOf(Transform& transform, bool local) { return {Handle<GameObject>(transform.gameObject()), local}; }

// Ties the tween to the object behind the pose. The Tween is a handle on a shared core, so
// changing this copy configures the same tween the manager runs.
Tween targeted(Tween tween, const Pose& pose) {
    tween.setTarget(pose.object);
    return tween;
}

// The closures hold a copy of the pose, not the Transform reference, so nothing here depends on
// the reference staying valid after the call.
Tween move(TweenManager& tweens, Transform& transform, const Vec3& end, float duration, bool local) {
    const Pose pose = poseOf(transform, local);
    return targeted(tweens.to([pose] { return pose.position(); }, [pose](const Vec3& p) { pose.setPosition(p); }, end,
                              duration),
                    pose);
}

// Tweens a single float, where `axisIndex` 0, 1 or 2 picks x, y or z of the vector.
Tween moveAxis(TweenManager& tweens, Transform& transform, int axisIndex, float end, float duration, bool local) {
    const Pose pose = poseOf(transform, local);
    return targeted(tweens.to([pose, axisIndex] { return pose.position()[axisIndex]; },
                              [pose, axisIndex](const float& v) {
                                  // Reads the whole position again on every write and replaces one
                                  // component. Caching the vector would overwrite what other
                                  // movers did to the other two, and would stop an X and a Y tween
                                  // from running side by side.
                                  Vec3 p = pose.position();
                                  p[axisIndex] = v;
                                  pose.setPosition(p);
                              },
                              end, duration),
                    pose);
}

// Angle in degrees between two rotations, the shorter way. The absolute value is needed because q
// and -q are the same rotation, and the clamp to 1 keeps rounding from pushing acos out of its
// domain into NaN. For a quarter turn the dot product is about 0.707, acos gives 45 degrees, and
// doubling gives 90.
float angleBetween(const Quat& a, const Quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return degrees(2.0f * std::acos(d));
}

// Returns the end rotations untouched at 0 and 1, so a finished tween lands on its exact target
// and not on a rounded slerp result. Other values, including those outside 0 to 1, go through
// slerp and are normalized again.
Quat slerpExact(const Quat& a, const Quat& b, float p) {
    if (p == 0.0f) return a;
    if (p == 1.0f) return b;
    return glm::normalize(glm::slerp(a, b, p));
}

Tween rotate(TweenManager& tweens, Transform& transform, const Vec3& eulerEnd, float duration, RotateMode mode,
             bool local) {
    // Shared by the closures below through one shared_ptr: begin fills it, apply and distance read
    // it. Capturing it by value would give each closure its own copy and begin's results would be
    // lost.
    struct State {
        Quat start{1, 0, 0, 0}, end{1, 0, 0, 0};
        Vec3 startEuler{0.0f}, endEuler{0.0f};
    };
    auto state = std::make_shared<State>();
    const Pose pose = poseOf(transform, local);
    TweenActions actions;
    // Takes the start from the live pose. The Euler form of the start is needed for relative ends
    // and for the mode that interpolates angles.
    actions.begin = [state, pose, eulerEnd](bool relative) {
        state->start = pose.rotation();
        state->startEuler = eulerFromQuat(state->start);
        // Relative ends are added angle by angle: a start of (0, 30, 0) with an end of (0, 90, 0)
        // gives (0, 120, 0).
        state->endEuler = relative ? state->startEuler + eulerEnd : eulerEnd;
        state->end = quatFromEuler(state->endEuler);
        return true;
    };
    if (mode == RotateMode::Fast) {
        // Works on the two quaternions, so whole turns in the end angles vanish: 360 on Y from a
        // start of 0 is the same rotation and nothing visibly turns.
        actions.apply = [state, pose](float p) { pose.setRotation(slerpExact(state->start, state->end, p)); };
        actions.distance = [state] { return angleBetween(state->start, state->end); };
    } else {
        // Blends the Euler angles themselves, which keeps whole turns. From 0 to 720 on Y,
        // progress 0.25 gives 180 degrees and 0.5 gives 360. At 0 the stored quaternion is written
        // as it was read, avoiding a round trip through Euler angles.
        actions.apply = [state, pose](float p) {
            pose.setRotation(p == 0.0f ? state->start
                                       : quatFromEuler(state->startEuler * (1.0f - p) + state->endEuler * p));
        };
        // Measured in Euler space to match the apply above: 0 to 720 on Y counts as 720 degrees,
        // where the angle between the quaternions would be about 0.
        actions.distance = [state] { return glm::length(state->endEuler - state->startEuler); };
    }
    return targeted(tweens.custom(std::move(actions), duration), pose);
}

// An ordinary value tween on quaternions, so the interpolation is left to the manager's `to` and
// not to slerpExact.
Tween rotateQuat(TweenManager& tweens, Transform& transform, const Quat& end, float duration, bool local) {
    const Pose pose = poseOf(transform, local);
    return targeted(tweens.to([pose] { return pose.rotation(); }, [pose](const Quat& q) { pose.setRotation(q); }, end,
                              duration),
                    pose);
}

// Componentwise comparison with a tolerance that grows with the largest component of `b`, since
// float rounding grows with magnitude. It is 0.00001 when `b` is zero and about 0.001 when its
// largest component is 99.
bool nearlyEqual(const Vec3& a, const Vec3& b) {
    const float tolerance = 1e-5f * (1.0f + std::max({std::abs(b.x), std::abs(b.y), std::abs(b.z)}));
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance;
}

/// Offsets on a vector value (position or scale) that ride on outside changes: if the value read
/// back is not what this tween wrote last, someone else moved it, and the rest value follows.
Tween vectorOffsets(TweenManager& tweens, const Pose& pose, bool scale, std::function<OffsetTrack()> makeTrack,
                    float duration) {
    // After each apply, `lastWritten` equals `rest` plus `lastOffset`. The check for outside
    // changes in apply depends on these three staying in step.
    struct State {
        OffsetTrack track;
        Vec3 rest{0.0f}, lastWritten{0.0f}, lastOffset{0.0f};
    };
    auto state = std::make_shared<State>();
    auto get = [pose, scale] { return scale ? pose.scale() : pose.position(); };
    auto set = [pose, scale](const Vec3& v) { scale ? pose.setScale(v) : pose.setPosition(v); };
    TweenActions actions;
    // The track is made here and not when the tween is created, so a shake draws its random
    // numbers at its start. The relative flag has no meaning for offsets and is ignored.
    actions.begin = [state, get, makeTrack](bool) {
        state->rest = state->lastWritten = get();
        state->lastOffset = Vec3(0.0f);
        state->track = makeTrack();
        return true;
    };
    actions.apply = [state, get, set](float p) {
        const Vec3 current = get();
        // Has to come before the new write, while the last offset still describes what is in the
        // pose. Example on one axis: rest 10 and offset 2 wrote 12; reading back 15 means someone
        // added 3, so rest becomes 15 - 2 = 13, and a new offset of 1 writes 14.
        if (!nearlyEqual(current, state->lastWritten)) state->rest = current - state->lastOffset;
        const Vec3 offset = state->track.at(p);
        const Vec3 value = state->rest + offset;
        set(value);
        state->lastWritten = value;
        state->lastOffset = offset;
    };
    Tween t = tweens.custom(std::move(actions), duration);
    // The track already shapes the motion over time, so the manager's default ease would distort
    // it. Callers can still set another ease on the returned tween.
    t.setEase(Ease::Linear);
    return targeted(t, pose);
}

/// Euler-angle offsets on the rotation, applied in the object's own frame after its rest rotation.
Tween rotationOffsets(TweenManager& tweens, const Pose& pose, std::function<OffsetTrack()> makeTrack, float duration) {
    // The same bookkeeping as for vectors, with quaternions: `lastWritten` is `rest` followed by
    // the rotation of `lastOffset`.
    struct State {
        OffsetTrack track;
        Quat rest{1, 0, 0, 0}, lastWritten{1, 0, 0, 0};
        Vec3 lastOffset{0.0f};
    };
    auto state = std::make_shared<State>();
    TweenActions actions;
    actions.begin = [state, pose, makeTrack](bool) {
        state->rest = state->lastWritten = pose.rotation();
        state->lastOffset = Vec3(0.0f);
        state->track = makeTrack();
        return true;
    };
    actions.apply = [state, pose](float p) {
        const Quat current = pose.rotation();
        // The dot product of unit quaternions is the cosine of half the angle between them, so
        // differences below roughly 0.16 degrees count as rounding. The absolute value accepts -q
        // as unchanged. Since a write is rest * offset, the new rest is found by multiplying the
        // inverse offset on the right; the other order would undo it in the wrong frame.
        if (std::abs(glm::dot(current, state->lastWritten)) < 1.0f - 1e-6f)
            state->rest = glm::normalize(current * glm::inverse(quatFromEuler(state->lastOffset)));
        const Vec3 offset = state->track.at(p);
        // A zero offset writes the rest rotation itself, so a track that ends at zero leaves no
        // rounding error behind.
        const Quat value = offset == Vec3(0.0f) ? state->rest : glm::normalize(state->rest * quatFromEuler(offset));
        pose.setRotation(value);
        state->lastWritten = value;
        state->lastOffset = offset;
    };
    Tween t = tweens.custom(std::move(actions), duration);
    t.setEase(Ease::Linear);
    return targeted(t, pose);
}

// Captures the world's address and copies of the settings, since the `settings` reference may be a
// temporary. The world has to be alive when the returned function runs, which happens at the
// tween's start.
std::function<OffsetTrack()> shakeTrack(TweenManager& tweens, float duration, const Vec3& strength,
                                        const ShakeSettings& settings) {
    World* world = &tweens.world();
    return [world, duration, strength, settings] {
        return OffsetTrack::shake(world->random(), duration, strength, settings.vibrato, settings.randomness,
                                  settings.fadeOut);
    };
}

// Everything is captured by value, and no random source is involved, so repeated calls pass
// identical arguments.
std::function<OffsetTrack()> punchTrack(const Vec3& punch, float duration, int vibrato, float elasticity) {
    return [=] { return OffsetTrack::punch(punch, duration, vibrato, elasticity); };
}

// Interpolates in a straight line and adds a parabola per hop to the height.
Tween jump(TweenManager& tweens, Transform& transform, const Vec3& end, float power, int jumps, float duration,
           bool local) {
    // Fewer than one hop would leave no arc to compute, so 0 or a negative count is raised to 1
    // with a warning.
    if (jumps < 1) {
        tweens.world().log().warning("Tween: a jump needs at least one hop; 1 used");
        jumps = 1;
    }
    struct State {
        Vec3 start{0.0f}, end{0.0f};
    };
    auto state = std::make_shared<State>();
    const Pose pose = poseOf(transform, local);
    TweenActions actions;
    actions.begin = [state, pose, end](bool relative) {
        state->start = pose.position();
        state->end = relative ? state->start + end : end;
        return true;
    };
    actions.apply = [state, pose, power, jumps](float p) {
        // Both ends write the stored positions directly, so landing does not depend on rounding in
        // the blend or in the hop fraction.
        if (p == 0.0f) return pose.setPosition(state->start);
        if (p == 1.0f) return pose.setPosition(state->end);
        Vec3 position = state->start * (1.0f - p) + state->end * p;
        // An ease that overshoots can send progress outside 0 to 1. The position then continues
        // along the straight line without a hop.
        if (p > 0.0f && p < 1.0f) {
            const float hops = p * float(jumps);
            // The fraction of `hops` is the progress within the current hop, and 4s(1 - s) rises
            // from 0 to 1 and back. With 2 jumps, progress 0.25 gives s = 0.5 and the full
            // `power`; progress 0.375 gives s = 0.75 and 0.75 of `power`.
            const float s = hops - std::floor(hops);
            position.y += power * 4.0f * s * (1.0f - s);
        }
        pose.setPosition(position);
    };
    // The straight line from start to end; the height of the hops is not counted.
    actions.distance = [state] { return glm::length(state->end - state->start); };
    return targeted(tweens.custom(std::move(actions), duration), pose);
}

Tween path(TweenManager& tweens, Transform& transform, std::vector<Vec3> points, float duration,
           const PathSettings& settings, bool local) {
    struct State {
        TweenPath path;
    };
    auto state = std::make_shared<State>();
    const Pose pose = poseOf(transform, local);
    TweenActions actions;
    // The path is built at the start because its first point is the position at that moment. The
    // captured points stay unchanged, so a further call would build a fresh path from them.
    actions.begin = [state, pose, points = std::move(points), settings](bool relative) {
        const Vec3 start = pose.position();
        std::vector<Vec3> all;
        all.reserve(points.size() + 1);
        all.push_back(start);
        // Relative points are offsets from the start, not from one another: from x = 5, points 1
        // and 2 become 6 and 7.
        for (const Vec3& p : points) all.push_back(relative ? start + p : p);
        state->path = TweenPath(std::move(all), settings.type, settings.closed, settings.subdivisions);
        return true;
    };
    actions.apply = [state, pose, settings](float p) {
        const Vec3 here = state->path.pointAt(p);
        pose.setPosition(here);
        // A negative `lookAhead` leaves the rotation alone. The 0.0001 minimum used below lets a
        // value of 0 still find a direction, by looking a tiny step ahead.
        if (settings.lookAhead < 0.0f) return;
        // Facing the point a little further on; at the very end, along the last stretch.
        const float ahead = std::min(1.0f, p + std::max(settings.lookAhead, 1e-4f));
        // At progress 1 the point ahead is the current one, so the difference is zero and the
        // direction is taken from a point slightly behind instead. For local paths, both the
        // points and the written rotation are in local space.
        Vec3 direction = state->path.pointAt(ahead) - here;
        if (glm::length2(direction) < 1e-12f)
            direction = here - state->path.pointAt(std::max(0.0f, p - std::max(settings.lookAhead, 1e-4f)));
        // If both attempts give almost no direction, as with coinciding points, the rotation is
        // kept, since a look rotation needs a direction of some length.
        if (glm::length2(direction) > 1e-12f) pose.setRotation(lookRotation(direction, settings.up));
    };
    actions.distance = [state] { return state->path.length(); };
    return targeted(tweens.custom(std::move(actions), duration), pose);
}

} // namespace

Tween tweenMove(TweenManager& tweens, Transform& transform, const Vec3& end, float duration) {
    return move(tweens, transform, end, duration, false);
}
Tween tweenLocalMove(TweenManager& tweens, Transform& transform, const Vec3& end, float duration) {
    return move(tweens, transform, end, duration, true);
}
Tween tweenMoveX(TweenManager& tweens, Transform& transform, float end, float duration) {
    return moveAxis(tweens, transform, 0, end, duration, false);
}
Tween tweenMoveY(TweenManager& tweens, Transform& transform, float end, float duration) {
    return moveAxis(tweens, transform, 1, end, duration, false);
}
Tween tweenMoveZ(TweenManager& tweens, Transform& transform, float end, float duration) {
    return moveAxis(tweens, transform, 2, end, duration, false);
}
// The local variants differ from the world ones just in the final flag, which selects the
// Transform accessors Pose uses.
Tween tweenLocalMoveX(TweenManager& tweens, Transform& transform, float end, float duration) {
    return moveAxis(tweens, transform, 0, end, duration, true);
}
Tween tweenLocalMoveY(TweenManager& tweens, Transform& transform, float end, float duration) {
    return moveAxis(tweens, transform, 1, end, duration, true);
}
Tween tweenLocalMoveZ(TweenManager& tweens, Transform& transform, float end, float duration) {
    return moveAxis(tweens, transform, 2, end, duration, true);
}

Tween tweenRotate(TweenManager& tweens, Transform& transform, const Vec3& eulerEnd, float duration, RotateMode mode) {
    return rotate(tweens, transform, eulerEnd, duration, mode, false);
}
Tween tweenLocalRotate(TweenManager& tweens, Transform& transform, const Vec3& eulerEnd, float duration,
                       RotateMode mode) {
    return rotate(tweens, transform, eulerEnd, duration, mode, true);
}
Tween tweenRotateQuat(TweenManager& tweens, Transform& transform, const Quat& end, float duration) {
    return rotateQuat(tweens, transform, end, duration, false);
}
Tween tweenLocalRotateQuat(TweenManager& tweens, Transform& transform, const Quat& end, float duration) {
    return rotateQuat(tweens, transform, end, duration, true);
}

// Always works in world space, because the target is a world point.
Tween tweenLookAt(TweenManager& tweens, Transform& transform, const Vec3& worldPoint, float duration, LookAxis axes) {
    struct State {
        Quat start{1, 0, 0, 0}, end{1, 0, 0, 0};
    };
    auto state = std::make_shared<State>();
    const Pose pose = poseOf(transform, false);
    TweenActions actions;
    // The relative flag is ignored: the point is absolute. The direction is fixed here, so
    // movement of the object during the tween does not change the end rotation.
    actions.begin = [state, pose, worldPoint, axes](bool) {
        state->start = pose.rotation();
        Vec3 direction = worldPoint - pose.position();
        // Flattening can leave nothing: a point straight above the object gives a zero direction,
        // and the next step then keeps the start rotation.
        if (axes == LookAxis::YawOnly) direction.y = 0.0f;
        state->end = glm::length2(direction) < 1e-12f ? state->start : lookRotation(direction, axis::up);
        return true;
    };
    actions.apply = [state, pose](float p) { pose.setRotation(slerpExact(state->start, state->end, p)); };
    actions.distance = [state] { return angleBetween(state->start, state->end); };
    return targeted(tweens.custom(std::move(actions), duration), pose);
}

Tween tweenScale(TweenManager& tweens, Transform& transform, const Vec3& end, float duration) {
    const Pose pose = poseOf(transform, true);
    return targeted(tweens.to([pose] { return pose.scale(); }, [pose](const Vec3& s) { pose.setScale(s); }, end,
                              duration),
                    pose);
}
// Uniform scale: an end of 2 becomes (2, 2, 2).
Tween tweenScale(TweenManager& tweens, Transform& transform, float end, float duration) {
    return tweenScale(tweens, transform, Vec3(end), duration);
}

// The duration goes both to the track and to the tween, here and in the other punches and shakes,
// so that both describe the same span.
Tween tweenPunchPosition(TweenManager& tweens, Transform& transform, const Vec3& punch, float duration, int vibrato,
                         float elasticity) {
    return vectorOffsets(tweens, poseOf(transform, true), false, punchTrack(punch, duration, vibrato, elasticity),
                         duration);
}
Tween tweenPunchScale(TweenManager& tweens, Transform& transform, const Vec3& punch, float duration, int vibrato,
                      float elasticity) {
    // The second flag switches vectorOffsets from position to scale.
    return vectorOffsets(tweens, poseOf(transform, true), true, punchTrack(punch, duration, vibrato, elasticity),
                         duration);
}
Tween tweenPunchRotation(TweenManager& tweens, Transform& transform, const Vec3& punch, float duration, int vibrato,
                         float elasticity) {
    return rotationOffsets(tweens, poseOf(transform, true), punchTrack(punch, duration, vibrato, elasticity), duration);
}

Tween tweenShakePosition(TweenManager& tweens, Transform& transform, float duration, const Vec3& strength,
                         const ShakeSettings& settings) {
    return vectorOffsets(tweens, poseOf(transform, true), false, shakeTrack(tweens, duration, strength, settings),
                         duration);
}
Tween tweenShakePosition(TweenManager& tweens, Transform& transform, float duration, float strength,
                         const ShakeSettings& settings) {
    // Applies one strength to all three axes, each of which still passes through the vector
    // overload.
    return tweenShakePosition(tweens, transform, duration, Vec3(strength), settings);
}
Tween tweenShakeWorldPosition(TweenManager& tweens, Transform& transform, float duration, const Vec3& strength,
                              const ShakeSettings& settings) {
    return vectorOffsets(tweens, poseOf(transform, false), false, shakeTrack(tweens, duration, strength, settings),
                         duration);
}
Tween tweenShakeRotation(TweenManager& tweens, Transform& transform, float duration, const Vec3& strength,
                         const ShakeSettings& settings) {
    return rotationOffsets(tweens, poseOf(transform, true), shakeTrack(tweens, duration, strength, settings), duration);
}
Tween tweenShakeScale(TweenManager& tweens, Transform& transform, float duration, const Vec3& strength,
                      const ShakeSettings& settings) {
    return vectorOffsets(tweens, poseOf(transform, true), true, shakeTrack(tweens, duration, strength, settings),
                         duration);
}

Tween tweenJump(TweenManager& tweens, Transform& transform, const Vec3& end, float power, int jumps, float duration) {
    return jump(tweens, transform, end, power, jumps, duration, false);
}
Tween tweenLocalJump(TweenManager& tweens, Transform& transform, const Vec3& end, float power, int jumps,
                     float duration) {
    return jump(tweens, transform, end, power, jumps, duration, true);
}

// Takes the points by value and moves them down to the begin closure, so the caller's list can
// change or go away afterwards.
Tween tweenPath(TweenManager& tweens, Transform& transform, std::vector<Vec3> points, float duration,
                const PathSettings& settings) {
    return path(tweens, transform, std::move(points), duration, settings, false);
}
Tween tweenLocalPath(TweenManager& tweens, Transform& transform, std::vector<Vec3> points, float duration,
                     const PathSettings& settings) {
    return path(tweens, transform, std::move(points), duration, settings, true);
}

} // namespace engine
