#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/FieldCodec.h"

namespace engine {

class AssetReadContext;
class FieldSource;

enum class AnimParameterType { Bool, Int, Float, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimParameterType type = AnimParameterType::Float;
    float defaultValue = 0.0f; ///< bools: non-zero is true; ints: rounded
};

/// If: a bool is true or a trigger is set. IfNot: a bool is false. The rest compare an int (or,
/// for Greater/Less, a float) with the threshold.
enum class ConditionMode { If, IfNot, Equals, NotEquals, Greater, Less };

struct AnimatorCondition {
    int parameter = -1; ///< index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

/// A way out of a state (or out of any state). It is taken when all its conditions hold and, with an
/// exit time, when the state's normalised time reaches it (for looping states with an exit time
/// below 1: each time a loop passes that fraction). Triggers in its conditions are consumed when it
/// is taken. The states cross-fade over `duration` seconds of animator time.
struct AnimatorTransition {
    int from = -1; ///< state index; -1 = any state
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  ///< normalised time of the source state
    float duration = 0.1f;  ///< cross-fade, seconds (0 = cut)
    float offset = 0.0f;    ///< normalised time the destination starts at
    /// Any-state transitions only: whether one may restart the state it leads to.
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip; ///< null: an empty state (1 s long, rest pose)
    float speed = 1.0f;
    int speedParameter = -1;       ///< float parameter multiplying the speed; -1 = none
    float cycleOffset = 0.0f;      ///< normalised phase shift of the clip
    int cycleOffsetParameter = -1; ///< float parameter added to the phase ("WalkOffset"); -1 = none
    bool loop = false;
};

/// One pose channel the controller's clips animate: a property of a named child.
struct AnimChannel {
    std::string path;
    AnimProperty property;
};

/// The state machine of a unit's animation: parameters with defaults, states playing clips, and
/// transitions between them. A shared asset (kind "AnimatorController"): each Animator keeps its
/// own parameter values and playback; the controller is not changed by playing it.
///
/// JSON: { "parameters": [ { "name": "Walk", "type": "bool" | "int" | "float" | "trigger",
///                           "default": value } … ],
///         "defaultState": "Idle" (the first state when absent),
///         "states": [ { "name": "Walk", "clip": "Anim/Walk" or { inline clip } or absent,
///                       "speed": 1, "speedParameter": "name", "cycleOffset": 0,
///                       "cycleOffsetParameter": "WalkOffset", "loop": bool (the clip's flag) } … ],
///         "transitions": [ { "from": "Idle" or "*" (any state), "to": "Walk",
///                            "conditions": [ { "parameter": "Walk", "mode": "true" | "false" | "set"
///                                              | "equals" | "notEquals" | "greater" | "less",
///                                              "value": number } … ],
///                            "exitTime": 0.9, "duration": 0.1, "offset": 0,
///                            "canTransitionToSelf": false } … ] }
/// Modes default to "true" for bools and "set" for triggers; ints compare with equals, notEquals,
/// greater, less; floats with greater and less. A transition needs a condition or an exit time.
class AnimatorController {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions; ///< any-state ones are tried first, then in order
    int defaultState = 0;

    int findParameter(std::string_view name) const;
    int findState(std::string_view name) const;

    // --- building in code (reading JSON does the same) ---
    int addParameter(std::string name, AnimParameterType type, float defaultValue = 0.0f);
    AnimatorState& addState(std::string name, std::shared_ptr<AnimationClip> clip);
    /// `from` = "*" for any state. The states must exist (asserted).
    AnimatorTransition& addTransition(std::string_view from, std::string_view to);
    /// Appends a condition on a parameter (asserted to exist).
    void addCondition(AnimatorTransition& transition, std::string_view parameter, ConditionMode mode,
                      float threshold = 0.0f) const;

    /// Channels animated by any state, and for each state which of its clip's tracks feeds which
    /// channel. Built on first use after a change (`invalidate` after editing states by hand).
    struct ChannelTrack {
        int channel;
        const AnimationTrack* track;
    };
    const std::vector<AnimChannel>& channels();
    const std::vector<ChannelTrack>& stateTracks(int state);
    /// Transitions tried from `state`: any-state ones first, then the state's own, in order.
    const std::vector<int>& transitionsFrom(int state);
    void invalidate() { compiled_ = false; }

    /// Reads a controller; errors go to `ctx` (file, JSON path, what was expected) and give null.
    /// Clips named by path are loaded through the content library (kind "AnimationClip").
    static std::shared_ptr<AnimatorController> read(const FieldSource& root, AssetReadContext& ctx);

private:
    void compile();
    bool compiled_ = false;
    std::vector<AnimChannel> channels_;
    std::vector<std::vector<ChannelTrack>> stateTracks_;
    std::vector<std::vector<int>> transitionsFrom_;
};

template <>
struct AssetKind<AnimatorController> {
    static constexpr const char* name = "AnimatorController";
};

} // namespace engine
