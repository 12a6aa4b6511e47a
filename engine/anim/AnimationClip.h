#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"

namespace engine {

class AssetReadContext;
class FieldSource;

/// The local pose channel a track animates. Euler angles are degrees, keyed as written (so a key
/// can say -30 or 400); rotations blend between states as quaternions.
enum class AnimProperty { LocalPosition, LocalEulerAngles, LocalScale };

/// How a key moves on to the next one: straight, smoothly (cubic, slopes from the neighbouring
/// keys, flat at the first and last key), or holding its value until the next key.
enum class KeyInterpolation { Linear, Smooth, Step };

struct Keyframe {
    float time = 0.0f; ///< seconds from the clip start
    Vec3 value{0.0f};
    KeyInterpolation interpolation = KeyInterpolation::Linear; ///< towards the next key
};

/// Keyframes of one property of one named child of the animated object.
struct AnimationTrack {
    std::string path; ///< child path under the animator's object ("Body/ArmL"); empty = the object itself
    AnimProperty property = AnimProperty::LocalEulerAngles;
    std::vector<Keyframe> keys; ///< strictly increasing times; at least one

    /// Value at `time` seconds; held flat before the first and after the last key.
    Vec3 sample(float time) const;
    /// The same value, the keys searched from `segment` (the index of the key a previous call
    /// started from, kept by a caller that samples this track frame after frame); `segment` is
    /// updated. Any starting index gives the same value, only the search is shorter.
    Vec3 sample(float time, std::size_t& segment) const;
};

/// A call placed at a clip time: `function` is called on the animated object's components that
/// handle it (see AnimationEventReceiver), with `argument` (0 when none was authored).
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    int argument = 0;
};

/// Keyframed local poses of named children plus timed events: one motion of a procedural rig
/// (walk, attack, die ...). A shared, immutable asset once loaded (kind "AnimationClip").
///
/// JSON: { "length": seconds (> 0), "loop": bool (false),
///         "tracks": [ { "path": "Body/ArmL", "property": "localPosition" | "localEulerAngles" |
///                       "localScale", "interpolation": "linear" | "smooth" | "step" (linear),
///                       "keys": [ { "time": t, "value": [x, y, z], "interpolation": … } or
///                                 [t, x, y, z] … ] } … ],
///         "events": [ { "time": t, "function": "DealDamages", "int": 2 } … ] }
/// Key and event times lie in [0, length]; key times strictly increase; one track per path and
/// property.
class AnimationClip {
public:
    float length = 1.0f; ///< seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events; ///< sorted by time

    const AnimationTrack* findTrack(std::string_view path, AnimProperty property) const;
    /// Sorts the events by time (for clips built in code).
    void sortEvents();

    /// Reads a clip; errors go to `ctx` (file, JSON path, what was expected) and give null.
    static std::shared_ptr<AnimationClip> read(const FieldSource& root, AssetReadContext& ctx);
};

template <>
struct AssetKind<AnimationClip> {
    static constexpr const char* name = "AnimationClip";
};

const char* animPropertyName(AnimProperty property);

} // namespace engine
