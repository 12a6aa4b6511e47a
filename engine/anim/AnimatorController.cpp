/*
 * Turns controller content, read from a file or assembled by calls, into index-based tables that
 * playback can walk without looking up names. Names are resolved to positions in the parameter and
 * state lists while building, so those lists must keep their order once something refers to them.
 * The add calls append and mark the derived tables stale; the accessors rebuild them on demand
 * from the clips' tracks and the transition list. A read that fails on any item gives no
 * controller at all.
 */
#include "engine/anim/AnimatorController.h"

#include <cassert>
#include <cmath>
#include <set>

#include "engine/anim/AnimContentReader.h"
#include "engine/assets/ContentLibrary.h"

namespace engine {
namespace {

const char* typeName(AnimParameterType type) {
    switch (type) {
    case AnimParameterType::Bool: return "bool";
    case AnimParameterType::Int: return "int";
    case AnimParameterType::Float: return "float";
    case AnimParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Tries the typeName of each type, so parsing and error messages share one spelling. The match is
// exact, and out keeps its value when nothing matches.
bool parseType(std::string_view name, AnimParameterType& out) {
    for (auto t : {AnimParameterType::Bool, AnimParameterType::Int, AnimParameterType::Float, AnimParameterType::Trigger})
        if (name == typeName(t)) {
            out = t;
            return true;
        }
    return false;
}

bool parseMode(std::string_view name, ConditionMode& out) {
    // "true" and "set" both map to If, because a bool and a trigger are tested alike, as non-zero.
    // The mode alone therefore can't tell which word the content used.
    static const std::pair<const char*, ConditionMode> modes[] = {
        {"true", ConditionMode::If},          {"set", ConditionMode::If},       {"false", ConditionMode::IfNot},
        {"equals", ConditionMode::Equals},    {"notEquals", ConditionMode::NotEquals},
        {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less}};
    for (const auto& [n, m] : modes)
        if (name == n) {
            out = m;
            return true;
        }
    return false;
}

/// Which modes make sense for which parameter type (a bool "greater" is a content mistake).
bool modeFits(AnimParameterType type, ConditionMode mode, std::string_view modeName) {
    switch (type) {
    // The word is tested here, not the mode: "set" on a bool gives the same If as "true" and would
    // pass a check by mode.
    case AnimParameterType::Bool: return modeName == "true" || modeName == "false";
    case AnimParameterType::Trigger: return modeName == "set";
    case AnimParameterType::Int:
        return mode == ConditionMode::Equals || mode == ConditionMode::NotEquals || mode == ConditionMode::Greater ||
               mode == ConditionMode::Less;
    case AnimParameterType::Float: return mode == ConditionMode::Greater || mode == ConditionMode::Less;
    }
    return false;
}

const char* modesFor(AnimParameterType type) {
    switch (type) {
    case AnimParameterType::Bool: return "\"true\" or \"false\"";
    case AnimParameterType::Trigger: return "\"set\"";
    case AnimParameterType::Int: return "\"equals\", \"notEquals\", \"greater\" or \"less\"";
    case AnimParameterType::Float: return "\"greater\" or \"less\"";
    }
    return "";
}

// Fills a controller that the caller owns and must keep alive meanwhile. A read method that fails
// reports through reader_ and gives false, which its callers pass up. Entries appended before the
// failure stay in the controller, so the caller must drop it on false.
class ControllerReader {
public:
    ControllerReader(AssetReadContext& ctx, AnimatorController& c) : reader_(ctx), c_(c) {}

    bool read(const FieldSource& root) {
        if (!reader_.expectObject(root, {"parameters", "defaultState", "states", "transitions"}, "an animator controller"))
            return false;
        // Parameters come first since states and transitions store indices into this list. An
        // absent list is allowed and leaves it empty.
        if (auto p = root.member("parameters"); p && !readList(*p, "parameters", &ControllerReader::readParameter))
            return false;
        auto states = root.member("states");
        if (!states) return reader_.fail(root, "missing \"states\" (an array of states)");
        if (!readList(*states, "states", &ControllerReader::readState)) return false;
        // With at least one state, the defaultState of 0 used when the field is absent is a valid
        // index.
        if (c_.states.empty()) return reader_.fail(*states, "a controller needs at least one state");
        if (auto d = root.member("defaultState")) {
            std::string name;
            if (!reader_.string(root, "defaultState", name, true)) return false;
            c_.defaultState = c_.findState(name);
            if (c_.defaultState < 0) return reader_.fail(*d, "unknown state '" + name + "'");
        }
        // Transitions go last, as their ends may name any state, wherever it stands in the list.
        if (auto t = root.member("transitions"); t && !readList(*t, "transitions", &ControllerReader::readTransition))
            return false;
        return reader_.ok();
    }

private:
    using ItemReader = bool (ControllerReader::*)(const FieldSource&);

    // Runs one member function over the elements in file order and stops at the first failure. The
    // order sets the indices that later entries refer to.
    bool readList(const FieldSource& list, const char* what, ItemReader item) {
        if (!reader_.expectArray(list, what)) return false;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!(this->*item)(*list.element(i))) return false;
        return true;
    }

    bool readParameter(const FieldSource& node) {
        if (!reader_.expectObject(node, {"name", "type", "default"}, "a parameter")) return false;
        AnimatorParameter p;
        std::string type;
        if (!reader_.string(node, "name", p.name, true) || !reader_.string(node, "type", type, true)) return false;
        if (p.name.empty()) return reader_.fail(*node.member("name"), "a parameter needs a name");
        if (!parseType(type, p.type))
            return reader_.fail(*node.member("type"), "unknown parameter type '" + type + "' (bool, int, float or trigger)");
        if (c_.findParameter(p.name) >= 0) return reader_.fail(node, "a second parameter named '" + p.name + "'");
        if (auto d = node.member("default")) {
            // A default is kept as a float whatever the type: true becomes 1, false becomes 0 and
            // an int 3 becomes 3.0.
            switch (p.type) {
            case AnimParameterType::Bool: {
                bool b = false;
                if (!reader_.boolean(node, "default", b, true)) return false;
                p.defaultValue = b ? 1.0f : 0.0f;
                break;
            }
            case AnimParameterType::Int: {
                int i = 0;
                if (!reader_.integer(node, "default", i, true)) return false;
                p.defaultValue = float(i);
                break;
            }
            case AnimParameterType::Float:
                if (!reader_.number(node, "default", p.defaultValue, true)) return false;
                break;
            case AnimParameterType::Trigger: return reader_.fail(*d, "a trigger has no default (it starts unset)");
            }
        }
        c_.parameters.push_back(std::move(p));
        return true;
    }

    // Resolves an optional reference to a float parameter. An absent key counts as success and
    // leaves out as it was, which for a new state is -1, meaning none.
    bool floatParameter(const FieldSource& node, std::string_view key, int& out) {
        std::string name;
        if (!node.member(key)) return true;
        if (!reader_.string(node, key, name, true)) return false;
        out = c_.findParameter(name);
        if (out < 0 || c_.parameters[std::size_t(out)].type != AnimParameterType::Float)
            return reader_.fail(*node.member(key), "'" + name + "' is not a float parameter of this controller");
        return true;
    }

    bool readState(const FieldSource& node) {
        if (!reader_.expectObject(node, {"name", "clip", "speed", "speedParameter", "cycleOffset", "cycleOffsetParameter", "loop"},
                                  "a state"))
            return false;
        AnimatorState s;
        if (!reader_.string(node, "name", s.name, true)) return false;
        // A state called "*" could not be told from the any-state marker in a transition's "from".
        if (s.name.empty() || s.name == "*") return reader_.fail(*node.member("name"), "a state needs a name (not \"*\")");
        if (c_.findState(s.name) >= 0) return reader_.fail(node, "a second state named '" + s.name + "'");
        if (auto clip = node.member("clip")) {
            if (clip->kind() == FieldSource::Kind::String) {
                // Loading may throw a ContentError naming the clip's own file; it propagates as is.
                s.clip = std::static_pointer_cast<AnimationClip>(
                    reader_.context().loadAsset(AssetKind<AnimationClip>::name, clip->asString()));
            } else if (clip->kind() == FieldSource::Kind::Object) {
                s.clip = AnimationClip::read(*clip, reader_.context());
            } else {
                return reader_.fail(*clip, std::string("expected a clip path or an inline clip, got ") +
                                               FieldSource::describe(clip->kind()));
            }
            if (!s.clip) return reader_.fail(*clip, "the clip could not be read");
            // The clip's flag is the default and must be copied before the "loop" field is read
            // below, which then overrides it when present. A state without a clip starts from
            // false.
            s.loop = s.clip->loop;
        }
        if (!reader_.number(node, "speed", s.speed, false) || !reader_.number(node, "cycleOffset", s.cycleOffset, false) ||
            !reader_.boolean(node, "loop", s.loop, false) || !floatParameter(node, "speedParameter", s.speedParameter) ||
            !floatParameter(node, "cycleOffsetParameter", s.cycleOffsetParameter))
            return false;
        if (s.speed < 0.0f) return reader_.fail(*node.member("speed"), "a state's speed cannot be negative");
        c_.states.push_back(std::move(s));
        return true;
    }

    bool readCondition(const FieldSource& node, AnimatorTransition& t) {
        if (!reader_.expectObject(node, {"parameter", "mode", "value"}, "a condition")) return false;
        std::string name;
        if (!reader_.string(node, "parameter", name, true)) return false;
        AnimatorCondition cond;
        cond.parameter = c_.findParameter(name);
        if (cond.parameter < 0) return reader_.fail(*node.member("parameter"), "unknown parameter '" + name + "'");
        const AnimParameterType type = c_.parameters[std::size_t(cond.parameter)].type;
        // Bools and triggers have a natural mode, so theirs may be left out. For ints and floats
        // the string stays empty, which makes the next call treat "mode" as required.
        std::string mode = type == AnimParameterType::Trigger ? "set" : type == AnimParameterType::Bool ? "true" : "";
        if (!reader_.string(node, "mode", mode, mode.empty())) return false;
        const auto modeNode = node.member("mode");
        if (!parseMode(mode, cond.mode) || !modeFits(type, cond.mode, mode))
            return reader_.fail(modeNode ? *modeNode : node, "mode '" + mode + "' does not apply to " + typeName(type) + " parameter '" + name +
                                            "' (use " + modesFor(type) + ")");
        const bool compares = type == AnimParameterType::Int || type == AnimParameterType::Float;
        if (!compares && node.member("value"))
            return reader_.fail(*node.member("value"), "a " + std::string(typeName(type)) + " condition takes no value");
        if (compares) {
            if (!reader_.number(node, "value", cond.threshold, true)) return false;
            // Int parameters are compared as floats, so a threshold of 2.5 could not equal a whole
            // number; 2.0 passes because its floor is itself.
            if (type == AnimParameterType::Int && std::floor(cond.threshold) != cond.threshold)
                return reader_.fail(*node.member("value"), "an int condition compares with an integer");
        }
        t.conditions.push_back(cond);
        return true;
    }

    // Resolves one end of a transition. -1 is the valid result for "*" and also findState's answer
    // for a miss, so the marker must be handled before the lookup. With allowAny false, "*" goes
    // through the lookup and fails, because readState refuses that name.
    bool stateRef(const FieldSource& node, std::string_view key, bool allowAny, int& out) {
        std::string name;
        if (!reader_.string(node, key, name, true)) return false;
        if (allowAny && name == "*") {
            out = -1;
            return true;
        }
        out = c_.findState(name);
        if (out < 0) return reader_.fail(*node.member(key), "unknown state '" + name + "'");
        return true;
    }

    bool readTransition(const FieldSource& node) {
        if (!reader_.expectObject(node, {"from", "to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"},
                                  "a transition"))
            return false;
        AnimatorTransition t;
        if (!stateRef(node, "from", true, t.from) || !stateRef(node, "to", false, t.to)) return false;
        if (auto conditions = node.member("conditions")) {
            if (!reader_.expectArray(*conditions, "conditions")) return false;
            for (std::size_t i = 0; i < conditions->size(); ++i)
                if (!readCondition(*conditions->element(i), t)) return false;
        }
        // Presence is recorded separately because exitTime itself holds a default of 1; without
        // the field that default must not hold the transition back.
        t.hasExitTime = node.member("exitTime") != nullptr;
        if (!reader_.number(node, "exitTime", t.exitTime, false) || !reader_.number(node, "duration", t.duration, false) ||
            !reader_.number(node, "offset", t.offset, false) ||
            !reader_.boolean(node, "canTransitionToSelf", t.canTransitionToSelf, false))
            return false;
        // The default exit time and duration are not negative, so a negative value proves that its
        // member exists and can be dereferenced for the error.
        if (t.exitTime < 0.0f) return reader_.fail(*node.member("exitTime"), "exit time cannot be negative");
        if (t.duration < 0.0f) return reader_.fail(*node.member("duration"), "duration cannot be negative");
        if (t.conditions.empty() && !t.hasExitTime)
            return reader_.fail(node, "a transition needs a condition or an exit time (else it would fire every frame)");
        c_.transitions.push_back(std::move(t));
        return true;
    }

    AnimContentReader reader_;
    AnimatorController& c_;
};

} // namespace

// Linear search giving the index that conditions and states store, or -1. Such an index stays
// right while parameters are appended and not removed or reordered.
int AnimatorController::findParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

int AnimatorController::findState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

int AnimatorController::addParameter(std::string name, AnimParameterType type, float defaultValue) {
    assert(findParameter(name) < 0 && "parameter added twice");
    parameters.push_back({std::move(name), type, defaultValue});
    compiled_ = false;
    return int(parameters.size()) - 1;
}

// The returned reference lets the caller set speed, loop and the rest, but the next addState may
// reallocate the list and leave it dangling. Giving the state another clip after the tables were
// built calls for invalidate.
AnimatorState& AnimatorController::addState(std::string name, std::shared_ptr<AnimationClip> clip) {
    assert(findState(name) < 0 && "state added twice");
    AnimatorState s;
    s.name = std::move(name);
    // Read before the move on the next line empties clip. A null clip gives false.
    s.loop = clip && clip->loop;
    s.clip = std::move(clip);
    states.push_back(std::move(s));
    compiled_ = false;
    return states.back();
}

// Both ends must exist already, as they are stored as indices. The returned reference may dangle
// once the list grows again, so finish this transition before adding the next.
AnimatorTransition& AnimatorController::addTransition(std::string_view from, std::string_view to) {
    AnimatorTransition t;
    t.from = from == "*" ? -1 : findState(from);
    t.to = findState(to);
    assert((from == "*" || t.from >= 0) && t.to >= 0 && "transition between unknown states");
    transitions.push_back(t);
    compiled_ = false;
    return transitions.back();
}

// Changes the transition passed in and not the controller, hence const. The built tables hold
// transition indices and not conditions, so they stay current.
void AnimatorController::addCondition(AnimatorTransition& transition, std::string_view parameter, ConditionMode mode,
                                      float threshold) const {
    const int index = findParameter(parameter);
    assert(index >= 0 && "condition on an unknown parameter");
    transition.conditions.push_back({index, mode, threshold});
}

// Rebuilds all tables from scratch, giving one number to each distinct pair of path and property
// in the order met. If one clip has tracks for Body and Head, they become channels 0 and 1; a
// second clip with the same property on Head and ArmL reuses 1 and adds 2.
void AnimatorController::compile() {
    channels_.clear();
    stateTracks_.assign(states.size(), {});
    std::map<std::pair<std::string, AnimProperty>, int> index;
    for (std::size_t s = 0; s < states.size(); ++s) {
        if (!states[s].clip) continue;
        for (const AnimationTrack& track : states[s].clip->tracks) {
            // emplace keeps an existing entry, so a channel seen before gives its old number. The
            // number offered is the size before the push, which is the new channel's index.
            auto [it, added] = index.emplace(std::make_pair(track.path, track.property), int(channels_.size()));
            if (added) channels_.push_back({track.path, track.property});
            // Points into the clip's own track list, so the entry holds while that list is neither
            // resized nor replaced; invalidate must follow such an edit.
            stateTracks_[s].push_back({it->second, &track});
        }
    }
    transitionsFrom_.assign(states.size(), {});
    // Two passes put the any-state transitions ahead of the state's own and keep list order within
    // each group. With 0 from Idle, 1 from "*" and 2 from Idle, the entry for Idle is 1, 0, 2.
    for (std::size_t s = 0; s < states.size(); ++s) {
        for (std::size_t t = 0; t < transitions.size(); ++t)
            if (transitions[t].from < 0) transitionsFrom_[s].push_back(int(t));
        for (std::size_t t = 0; t < transitions.size(); ++t)
            if (transitions[t].from == int(s)) transitionsFrom_[s].push_back(int(t));
    }
    compiled_ = true;
}

const std::vector<AnimChannel>& AnimatorController::channels() {
    if (!compiled_) compile();
    return channels_;
}

// The index is not checked, so it must be that of an existing state. The list is empty for a state
// without a clip.
const std::vector<AnimatorController::ChannelTrack>& AnimatorController::stateTracks(int state) {
    if (!compiled_) compile();
    return stateTracks_[std::size_t(state)];
}

const std::vector<int>& AnimatorController::transitionsFrom(int state) {
    if (!compiled_) compile();
    return transitionsFrom_[std::size_t(state)];
}

std::shared_ptr<AnimatorController> AnimatorController::read(const FieldSource& root, AssetReadContext& ctx) {
    auto controller = std::make_shared<AnimatorController>();
    ControllerReader reader(ctx, *controller);
    if (!reader.read(root)) return nullptr;
    // With the tables built here, Animators sharing the controller find them ready until something
    // marks them stale.
    controller->compile();
    return controller;
}

} // namespace engine
