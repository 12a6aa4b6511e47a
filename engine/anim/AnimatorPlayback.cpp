/*
 * Runs one controller's state machine as a current layer plus, during a cross-fade, a next layer,
 * each with its own normalised playhead. A call to advance moves the playheads, gathers the clip
 * events they cross, then finishes a running fade or looks for a transition; evaluate afterwards
 * turns the same layers into a pose without moving them. Parameter values are floats in the order
 * of the controller's parameters, and conditions, speeds and phase offsets read them by index.
 * That makes reset necessary whenever the controller or its parameter list changes.
 */
#include "engine/anim/AnimatorPlayback.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A looping clip passing more loops than this in one advance (an absurd speed) reports the events
// of the last ones only; the pose is right either way.
constexpr double kMaxLoopsPerAdvance = 64.0;

// Floor, unlike truncation, also wraps a playhead made negative by a phase offset: -0.25 gives
// 0.75.
double fraction(double t) { return t - std::floor(t); }

/// Did the state's normalised time reach the exit time during the move prev -> now?
bool exitReached(double previous, double now, double exitTime, bool looping) {
    // A level test, not a crossing: it stays true on later advances, so a transition whose
    // conditions hold only after the exit time is still taken.
    if (!looping || exitTime >= 1.0) return now >= exitTime;
    // Looping with an exit time inside the loop: once per loop, as the playhead passes it.
    return std::floor(now - exitTime) > std::floor(previous - exitTime);
}

// Covers the half-open range (from, to], so an event on the boundary of two advances fires once.
// `inclusive` adds the start itself, without which an event at time 0 would be lost on entering a
// state. The fired entries point into the clip's events and are valid only as long as those are.
void collectEvents(const AnimationClip& clip, bool looping, double from, double to, bool inclusive,
                   std::vector<AnimatorPlayback::FiredEvent>& fired) {
    if (clip.events.empty() || !(to > from || (inclusive && to == from))) return;
    const double length = double(clip.length);
    auto passes = [&](double t) { return (t > from || (inclusive && t == from)) && t <= to; };
    if (!looping) {
        // Once the clip has ended both ends clamp to 1 and the range is empty, so an event at the
        // very end does not repeat.
        from = std::min(from, 1.0);
        to = std::min(to, 1.0);
        for (const auto& e : clip.events)
            if (passes(double(e.time) / length)) fired.push_back({&e});
        return;
    }
    // Event times are shifted by whole loops: moving from 0.9 to 1.2 in a 1 s clip, an event at
    // 0.1 s is tested at 0.1 and 1.1, and the second passes.
    const double firstLoop = std::max(std::floor(from), std::floor(to) - kMaxLoopsPerAdvance);
    for (double loop = firstLoop; loop <= std::floor(to); loop += 1.0)
        for (const auto& e : clip.events)
            if (passes(loop + double(e.time) / length)) fired.push_back({&e});
}

} // namespace

void AnimatorPlayback::reset(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    current_ = next_ = Layer{};
    if (!controller_ || controller_->states.empty()) return;
    // Triggers start unset whatever their default. Ints are rounded because Equals compares floats
    // exactly.
    for (const auto& p : controller_->parameters)
        values_.push_back(p.type == AnimParameterType::Trigger ? 0.0f
                          : p.type == AnimParameterType::Float ? p.defaultValue
                          : p.type == AnimParameterType::Int   ? std::round(p.defaultValue)
                                                               : (p.defaultValue != 0.0f ? 1.0f : 0.0f));
    const int initial = std::clamp(controller_->defaultState, 0, int(controller_->states.size()) - 1);
    current_ = enter(initial, 0.0);
}

AnimatorPlayback::Layer AnimatorPlayback::enter(int state, double normalizedTime) const {
    Layer layer;
    layer.state = state;
    layer.time = layer.previous = std::max(0.0, normalizedTime);
    layer.fresh = true;
    return layer;
}

// Also drops a running cross-fade; an index out of range changes nothing.
void AnimatorPlayback::play(int state, float normalizedTime) {
    if (!controller_ || state < 0 || state >= int(controller_->states.size())) return;
    current_ = enter(state, normalizedTime);
    next_ = Layer{};
}

double AnimatorPlayback::phaseOffset(const AnimatorState& state) const {
    double offset = double(state.cycleOffset);
    if (state.cycleOffsetParameter >= 0) offset += double(values_[std::size_t(state.cycleOffsetParameter)]);
    return offset;
}

void AnimatorPlayback::step(Layer& layer, double dt, std::vector<FiredEvent>& fired) {
    const AnimatorState& state = controller_->states[std::size_t(layer.state)];
    double rate = double(state.speed);
    if (state.speedParameter >= 0) rate *= double(values_[std::size_t(state.speedParameter)]);
    // Playheads never run backwards; the event ranges and exit tests rely on this.
    rate = std::max(0.0, rate);
    const double length = state.clip ? double(state.clip->length) : 1.0;
    // Set before the early return, so a frozen layer has an empty move and a looping exit time is
    // not passed twice.
    layer.previous = layer.time;
    // Seconds become clip lengths: dt 0.1 at rate 2 on a 0.5 s clip moves 0.4.
    const double move = dt * rate / length;
    if (!(move > 0.0)) return; // frozen: nothing passes, a fresh state stays fresh
    layer.time += move;
    if (state.clip) {
        // The phase offset shifts both ends alike, so changing it never fires or skips events.
        const double offset = phaseOffset(state);
        collectEvents(*state.clip, state.loop, layer.previous + offset, layer.time + offset, layer.fresh, fired);
    }
    layer.fresh = false;
}

// An empty list holds, which lets a transition depend on its exit time alone.
bool AnimatorPlayback::conditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const float v = values_[std::size_t(c.parameter)];
        bool holds = false;
        switch (c.mode) {
        case ConditionMode::If: holds = v != 0.0f; break;
        case ConditionMode::IfNot: holds = v == 0.0f; break;
        case ConditionMode::Equals: holds = v == c.threshold; break;
        case ConditionMode::NotEquals: holds = v != c.threshold; break;
        case ConditionMode::Greater: holds = v > c.threshold; break;
        case ConditionMode::Less: holds = v < c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

void AnimatorPlayback::takeTransition() {
    const AnimatorState& state = controller_->states[std::size_t(current_.state)];
    for (int index : controller_->transitionsFrom(current_.state)) {
        const AnimatorTransition& t = controller_->transitions[std::size_t(index)];
        // Otherwise an any-state transition whose bool stays true would restart its own target
        // again and again.
        if (t.from < 0 && !t.canTransitionToSelf && t.to == current_.state) continue;
        if (t.hasExitTime && !exitReached(current_.previous, current_.time, double(t.exitTime), state.loop)) continue;
        if (!conditionsHold(t)) continue;
        // Reached only once the transition is certain, so a rejected one leaves its triggers set.
        for (const auto& c : t.conditions)
            if (controller_->parameters[std::size_t(c.parameter)].type == AnimParameterType::Trigger)
                values_[std::size_t(c.parameter)] = 0.0f; // consumed
        if (t.duration <= 0.0f) {
            current_ = enter(t.to, double(t.offset));
        } else {
            next_ = enter(t.to, double(t.offset));
            fadeTime_ = 0.0;
            fadeDuration_ = double(t.duration);
        }
        return;
    }
}

void AnimatorPlayback::advance(double dt, std::vector<FiredEvent>& fired) {
    if (!ready()) return;
    dt = std::max(0.0, dt);
    step(current_, dt, fired);
    if (next_.state >= 0) {
        step(next_, dt, fired);
        // The fade runs on plain dt, unaffected by the speeds of the states.
        fadeTime_ += dt;
        if (fadeTime_ >= fadeDuration_) {
            current_ = next_;
            next_ = Layer{};
        }
    }
    // No transition is tried during a fade, so triggers set meanwhile wait. The advance that ends
    // a fade may already start another; the state entered here first moves on the next advance.
    if (next_.state < 0) takeTransition();
}

void AnimatorPlayback::sampleState(const Layer& layer, const std::vector<ChannelValue>& rest,
                                   std::vector<ChannelValue>& out, std::vector<ChannelScratch>& scratch) const {
    // Channels the clip does not animate keep the rest pose, also when there is no clip.
    out = rest;
    if (scratch.size() < out.size()) scratch.resize(out.size());
    const AnimatorState& state = controller_->states[std::size_t(layer.state)];
    if (!state.clip) return;
    const double playhead = layer.time + phaseOffset(state);
    const double normalized = state.loop ? fraction(playhead) : std::clamp(playhead, 0.0, 1.0);
    const float clipTime = float(normalized * double(state.clip->length));
    for (const auto& ct : controller_->stateTracks(layer.state)) {
        if (std::size_t(ct.channel) >= out.size()) continue;
        ChannelScratch& channel = scratch[std::size_t(ct.channel)];
        const Vec3 v = ct.track->sample(clipTime, channel.segment);
        // Euler keys are interpolated as angles first and become a rotation only here.
        if (ct.track->property == AnimProperty::LocalEulerAngles)
            out[std::size_t(ct.channel)].rotation = channel.rotation.rotation(v);
        else
            out[std::size_t(ct.channel)].vector = v;
    }
}

void AnimatorPlayback::evaluate(const std::vector<ChannelValue>& rest, std::vector<ChannelValue>& pose) const {
    if (!ready()) {
        pose = rest;
        return;
    }
    sampleState(current_, rest, pose, currentScratch_);
    if (next_.state < 0) return;
    std::vector<ChannelValue>& incoming = incoming_;
    sampleState(next_, rest, incoming, nextScratch_);
    // For example, 0.03 s into a 0.1 s fade the incoming state weighs 0.3.
    const float w = float(std::clamp(fadeDuration_ > 0.0 ? fadeTime_ / fadeDuration_ : 1.0, 0.0, 1.0));
    for (std::size_t i = 0; i < pose.size() && i < incoming.size(); ++i) {
        pose[i].vector = pose[i].vector * (1.0f - w) + incoming[i].vector * w;
        pose[i].rotation = glm::normalize(glm::slerp(pose[i].rotation, incoming[i].rotation, w));
    }
}

} // namespace engine
