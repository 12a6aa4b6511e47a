#pragma once
/// Tween shortcuts for transforms. Each tween targets the transform's game object (so
/// `tweens.kill(object)` stops it and it dies with the object) and reads its start pose when it
/// starts, after its delay. World-space variants write the world pose, Local ones the local pose.
/// Defaults are the TweenManager's (ease OutQuad, one loop) unless a function says otherwise; every
/// result is an ordinary Tween that can be configured further.
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

namespace engine {

class Transform;
class TweenManager;

/// Fast: the shortest way to the end rotation. FastBeyond360: the Euler angles themselves are
/// tweened from the start angles (each in [0, 360)), so 720 on Y spins twice.
enum class RotateMode { Fast, FastBeyond360 };
/// YawOnly turns about the world up axis only (the look direction is flattened).
enum class LookAxis { Free, YawOnly };

struct ShakeSettings {
    int vibrato = 10;         ///< direction changes per second
    float randomness = 90.0f; ///< degrees of deviation from turning straight back (0-180)
    bool fadeOut = true;      ///< magnitudes fall to zero over the shake
};

struct PathSettings {
    PathType type = PathType::CatmullRom;
    bool closed = false;    ///< return to the start point at the end
    int subdivisions = 10;  ///< straight pieces per curved segment
    float lookAhead = -1.0f; ///< >= 0: turn to face the point this fraction of the path ahead
    Vec3 up = axis::up;
};

Tween tweenMove(TweenManager& tweens, Transform& transform, const Vec3& end, float duration);
Tween tweenLocalMove(TweenManager& tweens, Transform& transform, const Vec3& end, float duration);
/// One coordinate of the position (the others are left to whoever else moves the object).
Tween tweenMoveX(TweenManager& tweens, Transform& transform, float end, float duration);
Tween tweenMoveY(TweenManager& tweens, Transform& transform, float end, float duration);
Tween tweenMoveZ(TweenManager& tweens, Transform& transform, float end, float duration);
Tween tweenLocalMoveX(TweenManager& tweens, Transform& transform, float end, float duration);
/// Local height: the bob of a floating body.
Tween tweenLocalMoveY(TweenManager& tweens, Transform& transform, float end, float duration);
Tween tweenLocalMoveZ(TweenManager& tweens, Transform& transform, float end, float duration);

/// To Euler angles (degrees). Relative: the angles are added to the start angles. Speed-based:
/// degrees per second.
Tween tweenRotate(TweenManager& tweens, Transform& transform, const Vec3& eulerEnd, float duration,
                  RotateMode mode = RotateMode::Fast);
Tween tweenLocalRotate(TweenManager& tweens, Transform& transform, const Vec3& eulerEnd, float duration,
                       RotateMode mode = RotateMode::Fast);
/// To a rotation, the shortest way (a generic value tween: relative means "then rotate by").
Tween tweenRotateQuat(TweenManager& tweens, Transform& transform, const Quat& end, float duration);
Tween tweenLocalRotateQuat(TweenManager& tweens, Transform& transform, const Quat& end, float duration);
/// Turns to face `worldPoint` (world up kept), the shortest way; the look rotation is computed when
/// the tween starts. Facing a point at the object's own position keeps the rotation.
Tween tweenLookAt(TweenManager& tweens, Transform& transform, const Vec3& worldPoint, float duration,
                  LookAxis axes = LookAxis::Free);

Tween tweenScale(TweenManager& tweens, Transform& transform, const Vec3& end, float duration);
Tween tweenScale(TweenManager& tweens, Transform& transform, float end, float duration);

/// Kicks the local position by `punch` and springs back (linear ease): ends exactly at the start.
Tween tweenPunchPosition(TweenManager& tweens, Transform& transform, const Vec3& punch, float duration,
                         int vibrato = 10, float elasticity = 1.0f);
/// Same on the local scale.
Tween tweenPunchScale(TweenManager& tweens, Transform& transform, const Vec3& punch, float duration,
                      int vibrato = 10, float elasticity = 1.0f);
/// Same on the local rotation, `punch` in Euler degrees.
Tween tweenPunchRotation(TweenManager& tweens, Transform& transform, const Vec3& punch, float duration,
                         int vibrato = 10, float elasticity = 1.0f);

/// Shakes the local position: random offsets of `strength` (per axis) from the start, linear ease,
/// random directions from the world's shared Random (so seeded runs replay), ending exactly at the
/// start. Offsets ride on whatever else moves the object meanwhile (another shake, a follow script):
/// a change made by someone else between two frames moves the rest position with it.
Tween tweenShakePosition(TweenManager& tweens, Transform& transform, float duration, const Vec3& strength,
                         const ShakeSettings& settings = {});
Tween tweenShakePosition(TweenManager& tweens, Transform& transform, float duration, float strength = 1.0f,
                         const ShakeSettings& settings = {});
/// Same on the world position.
Tween tweenShakeWorldPosition(TweenManager& tweens, Transform& transform, float duration, const Vec3& strength,
                              const ShakeSettings& settings = {});
/// Same rules on the local rotation; `strength` in Euler degrees per axis.
Tween tweenShakeRotation(TweenManager& tweens, Transform& transform, float duration,
                         const Vec3& strength = Vec3(90.0f), const ShakeSettings& settings = {});
Tween tweenShakeScale(TweenManager& tweens, Transform& transform, float duration, const Vec3& strength,
                      const ShakeSettings& settings = {});

/// Jumps to `end`: X and Z straight, Y `jumps` hops of height `power` (each hop power·4s(1−s))
/// on top of the height change; the ease (default OutQuad) applies to the whole jump, which lands
/// exactly on `end` at the end. Relative: `end` is an offset from the start.
Tween tweenJump(TweenManager& tweens, Transform& transform, const Vec3& end, float power, int jumps,
                float duration);
Tween tweenLocalJump(TweenManager& tweens, Transform& transform, const Vec3& end, float power, int jumps,
                     float duration);

/// Follows a path from the current position through `points`, at constant speed (the ease shapes
/// time along it). Speed-based: units per second along the path.
Tween tweenPath(TweenManager& tweens, Transform& transform, std::vector<Vec3> points, float duration,
                const PathSettings& settings = {});
Tween tweenLocalPath(TweenManager& tweens, Transform& transform, std::vector<Vec3> points, float duration,
                     const PathSettings& settings = {});

} // namespace engine
