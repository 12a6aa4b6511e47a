#pragma once
#include <memory>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Math.h"

namespace engine {

/// The value of one pose channel: position or scale in `vector`, rotation in `rotation`.
struct ChannelValue {
    Vec3 vector{0.0f};
    Quat rotation{1, 0, 0, 0};
};

/// The running state of one animator: parameter values, the state playing and the one being
/// faded in. Knows nothing of objects: it advances time, reports the events passed and computes
/// the pose channels (see Animator for the component that binds them to children).
///
/// Each advance: the playing state (and a state fading in) move on by dt × state speed; events
/// whose time the playhead passed are reported (each pass of a looping clip reports them again;
/// the first move of a freshly entered state includes its start time); a finished fade makes the
/// new state current; then, unless a fade is running, the first transition whose conditions (and
/// exit time) hold is taken. A state entered by a transition thus starts moving in the next advance.
class AnimatorPlayback {
public:
    struct FiredEvent {
        const AnimationEvent* event; ///< owned by a clip of the controller
    };

    /// Starts over with `controller`: parameters at their defaults, the default state at time 0.
    void reset(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
    bool ready() const { return controller_ && current_.state >= 0; }

    // Parameters by index (see AnimatorController::findParameter); values keep their type's meaning.
    float floatValue(int parameter) const { return values_[std::size_t(parameter)]; }
    void setValue(int parameter, float value) { values_[std::size_t(parameter)] = value; }

    /// `dt` is animator time (game time × playback speed), >= 0.
    void advance(double dt, std::vector<FiredEvent>& fired);
    /// Jumps to `state` at `normalizedTime`, cancelling any fade.
    void play(int state, float normalizedTime);
    /// Pose of every controller channel: sampled clips, `rest` where a state's clip has no track for a
    /// channel, the two states blended during a fade.
    void evaluate(const std::vector<ChannelValue>& rest, std::vector<ChannelValue>& pose) const;

    int currentState() const { return current_.state; }
    int nextState() const { return next_.state; }
    bool inTransition() const { return next_.state >= 0; }
    /// Normalised time of the current state: 0 at its start, 1 at its clip's end, growing on.
    double normalizedTime() const { return current_.time; }

private:
    struct Layer {
        int state = -1;
        double time = 0.0;     // normalised, without the cycle offset
        double previous = 0.0; // time before the last advance (for exit times)
        bool fresh = true;     // not moved since entered: events at its start time still due
    };

    Layer enter(int state, double normalizedTime) const;
    void step(Layer& layer, double dt, std::vector<FiredEvent>& fired);
    double phaseOffset(const AnimatorState& state) const;
    void takeTransition();
    bool conditionsHold(const AnimatorTransition& t) const;
    /// What sampling one channel frame after frame keeps: its key segment and its Euler rotation cache.
    struct ChannelScratch {
        std::size_t segment = 0;
        EulerRotationCache rotation;
    };
    void sampleState(const Layer& layer, const std::vector<ChannelValue>& rest, std::vector<ChannelValue>& out,
                     std::vector<ChannelScratch>& scratch) const;

    std::shared_ptr<AnimatorController> controller_;
    std::vector<float> values_; // one per parameter; bools and triggers as 0/1, ints as whole numbers
    Layer current_, next_;
    double fadeTime_ = 0.0, fadeDuration_ = 0.0;
    // Scratch of evaluate, kept so a frame neither searches keys from the start nor converts
    // unchanged Euler keys again nor allocates: one per channel for the current state and one for
    // the state fading in, and the fading state's pose. Caches only: they never change what
    // evaluate gives.
    mutable std::vector<ChannelScratch> currentScratch_, nextScratch_;
    mutable std::vector<ChannelValue> incoming_;
};

} // namespace engine
