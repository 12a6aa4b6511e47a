/*
 * Turns a clip's content tree into tracks of keyframes and a list of events, and evaluates a track
 * at a given time. Reading runs top-down from clip to track to key, then to the events. The first
 * failure is reported through the reader and ends the read with null, so a half-filled clip does
 * not reach the caller. The checks made while reading establish what sampling relies on: at least
 * one key per track and strictly increasing times.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/anim/AnimContentReader.h"
#include "engine/assets/ContentLibrary.h"

namespace engine {
namespace {

// Slope per second at key i, taken across its two neighbours and ignoring the key's own value:
// neighbours at 0 s with x = 0 and at 2 s with x = 6 give 3. The first and last keys get zero, so
// a smooth track starts and ends at rest.
Vec3 slopeAt(const std::vector<Keyframe>& keys, std::size_t i) {
    if (i == 0 || i + 1 >= keys.size()) return Vec3(0.0f);
    const float span = keys[i + 1].time - keys[i - 1].time;
    return span > 0.0f ? (keys[i + 1].value - keys[i - 1].value) / span : Vec3(0.0f);
}

bool parseProperty(std::string_view name, AnimProperty& out) {
    if (name == "localPosition") out = AnimProperty::LocalPosition;
    else if (name == "localEulerAngles") out = AnimProperty::LocalEulerAngles;
    else if (name == "localScale") out = AnimProperty::LocalScale;
    else return false;
    return true;
}

// An absent member leaves `out` as it was, so callers must put the default there first.
bool parseInterpolation(AnimContentReader& reader, const FieldSource& object, KeyInterpolation& out) {
    auto m = object.member("interpolation");
    if (!m) return true;
    // A value that is not a string becomes an empty name and ends in the same error as an unknown
    // one.
    const std::string name = m->kind() == FieldSource::Kind::String ? m->asString() : "";
    if (name == "linear") out = KeyInterpolation::Linear;
    else if (name == "smooth") out = KeyInterpolation::Smooth;
    else if (name == "step") out = KeyInterpolation::Step;
    else return reader.fail(*m, "expected \"linear\", \"smooth\" or \"step\"");
    return true;
}

// A key in array form always takes the track's interpolation; only the object form can override
// it.
bool readKey(AnimContentReader& reader, const FieldSource& node, KeyInterpolation trackDefault, Keyframe& key) {
    key.interpolation = trackDefault;
    if (node.kind() == FieldSource::Kind::Array) {
        if (node.size() != 4) return reader.fail(node, "expected a key [time, x, y, z] or an object");
        float values[4];
        for (std::size_t i = 0; i < 4; ++i) {
            auto e = node.element(i);
            if (!e->isNumber()) return reader.fail(*e, std::string("expected a number, got ") + FieldSource::describe(e->kind()));
            values[i] = float(e->asNumber());
        }
        key.time = values[0];
        key.value = {values[1], values[2], values[3]};
        return true;
    }
    if (!reader.expectObject(node, {"time", "value", "interpolation"}, "a key")) return false;
    if (!reader.number(node, "time", key.time, true)) return false;
    auto value = node.member("value");
    if (!value) return reader.fail(node, "missing \"value\" (an array of 3 numbers)");
    return reader.vec3(*value, key.value) && parseInterpolation(reader, node, key.interpolation);
}

bool readTrack(AnimContentReader& reader, const FieldSource& node, float length, AnimationTrack& track) {
    if (!reader.expectObject(node, {"path", "property", "interpolation", "keys"}, "a track")) return false;
    if (!reader.string(node, "path", track.path, true)) return false;
    std::string property;
    if (!reader.string(node, "property", property, true)) return false;
    // The required read above succeeded, so the member exists and can be dereferenced for the
    // error.
    if (!parseProperty(property, track.property))
        return reader.fail(*node.member("property"),
                           "unknown property '" + property + "' (expected localPosition, localEulerAngles or localScale)");
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    if (!parseInterpolation(reader, node, interpolation)) return false;
    auto keys = node.member("keys");
    if (!keys) return reader.fail(node, "missing \"keys\" (an array of keys)");
    if (!reader.expectArray(*keys, "keys")) return false;
    if (keys->size() == 0) return reader.fail(*keys, "a track needs at least one key");
    for (std::size_t i = 0; i < keys->size(); ++i) {
        auto k = keys->element(i);
        Keyframe key;
        if (!readKey(reader, *k, interpolation, key)) return false;
        // Both ends are allowed: a 2 s clip accepts keys at 0 and 2 but refuses 2.1.
        if (key.time < 0.0f || key.time > length)
            return reader.fail(*k, "key time " + std::to_string(key.time) + " is outside the clip [0, length]");
        // Sampling divides by the gap between neighbouring keys and expects a single segment for
        // each time, so times such as 0, 1, 1 are refused at the third key.
        if (!track.keys.empty() && key.time <= track.keys.back().time)
            return reader.fail(*k, "key times must strictly increase");
        track.keys.push_back(key);
    }
    return true;
}

bool readEvent(AnimContentReader& reader, const FieldSource& node, float length, AnimationEvent& event) {
    if (!reader.expectObject(node, {"time", "function", "int"}, "an event")) return false;
    // "int" is optional; without it the event keeps its default argument.
    if (!reader.number(node, "time", event.time, true) || !reader.string(node, "function", event.function, true) ||
        !reader.integer(node, "int", event.argument, false))
        return false;
    if (event.function.empty()) return reader.fail(*node.member("function"), "an event needs a function name");
    if (event.time < 0.0f || event.time > length)
        return reader.fail(*node.member("time"), "event time is outside the clip [0, length]");
    return true;
}

} // namespace

Vec3 AnimationTrack::sample(float time) const {
    std::size_t segment = 0;
    return sample(time, segment);
}

// `segment` is both a hint and a result: pass back the value from the previous call and steady
// forward playback skips the search. A stale hint costs a search, not a wrong value. It is left
// unchanged when the time falls on or beyond the end keys.
Vec3 AnimationTrack::sample(float time, std::size_t& segment) const {
    if (keys.empty()) return Vec3(0.0f);
    // A NaN time counts as before the first key (the search below needs a time inside the keys).
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The segment is the last key at or before `time` (times strictly increase, so there is one):
    // the one found last time, the next one, or a search.
    std::size_t i = segment;
    // With keys at 0, 1, 2 and 3 s and a hint of 0, time 0.5 keeps segment 0, 1.2 steps to 1, and
    // 2.5 needs the search.
    if (!(i + 1 < keys.size() && keys[i].time <= time && time < keys[i + 1].time)) {
        if (i + 2 < keys.size() && keys[i + 1].time <= time && time < keys[i + 2].time) {
            ++i;
        } else {
            // Finds the first key later than `time`. The early returns above rule out both the
            // first key and the end, so subtracting one is valid and key i + 1 exists.
            const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                               [](float t, const Keyframe& k) { return t < k.time; });
            i = std::size_t(next - keys.begin()) - 1;
        }
    }
    segment = i;
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    const float h = b.time - a.time;
    const float s = (time - a.time) / h;
    // The earlier key's mode governs the whole segment, so the last key's mode has no effect.
    switch (a.interpolation) {
    case KeyInterpolation::Step: return a.value;
    case KeyInterpolation::Linear: return a.value * (1.0f - s) + b.value * s;
    case KeyInterpolation::Smooth: {
        // Cubic Hermite: passes through both keys with slopes taken from the neighbouring keys.
        const float s2 = s * s, s3 = s2 * s;
        // Slopes are per second, hence the factor h below to scale them to the segment. Halfway,
        // at s = 0.5, the values weigh 0.5 each and the scaled slopes 0.125 and -0.125.
        const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
        return h00 * a.value + h10 * h * slopeAt(keys, i) + h01 * b.value + h11 * h * slopeAt(keys, i + 1);
    }
    }
    return a.value;
}

// The result points into `tracks`, so it is invalidated when that vector reallocates.
const AnimationTrack* AnimationClip::findTrack(std::string_view path, AnimProperty property) const {
    for (const auto& t : tracks)
        if (t.path == path && t.property == property) return &t;
    return nullptr;
}

void AnimationClip::sortEvents() {
    // A stable sort keeps events with equal times in the order they were listed.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

std::shared_ptr<AnimationClip> AnimationClip::read(const FieldSource& root, AssetReadContext& ctx) {
    AnimContentReader reader(ctx);
    auto clip = std::make_shared<AnimationClip>();
    if (!reader.expectObject(root, {"length", "loop", "tracks", "events"}, "an animation clip")) return nullptr;
    if (!reader.number(root, "length", clip->length, true) || !reader.boolean(root, "loop", clip->loop, false))
        return nullptr;
    // Written as a negation so that NaN is refused as well.
    if (!(clip->length > 0.0f)) {
        reader.fail(*root.member("length"), "a clip's length must be above 0");
        return nullptr;
    }

    if (auto tracks = root.member("tracks")) {
        if (!reader.expectArray(*tracks, "tracks")) return nullptr;
        // One path may have several tracks as long as each drives a different property; findTrack
        // would only ever return the first of two duplicates.
        std::set<std::pair<std::string, AnimProperty>> seen;
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            auto node = tracks->element(i);
            AnimationTrack track;
            if (!readTrack(reader, *node, clip->length, track)) return nullptr;
            if (!seen.emplace(track.path, track.property).second) {
                reader.fail(*node, "a second track for '" + track.path + "' " + animPropertyName(track.property));
                return nullptr;
            }
            clip->tracks.push_back(std::move(track));
        }
    }
    if (auto events = root.member("events")) {
        if (!reader.expectArray(*events, "events")) return nullptr;
        for (std::size_t i = 0; i < events->size(); ++i) {
            AnimationEvent event;
            if (!readEvent(reader, *events->element(i), clip->length, event)) return nullptr;
            clip->events.push_back(std::move(event));
        }
    }
    // Unlike keys, events may be listed in any order in the content.
    clip->sortEvents();
    return reader.ok() ? clip : nullptr;
}

// These names must match the ones parseProperty accepts, since error messages show them to content
// authors.
const char* animPropertyName(AnimProperty property) {
    switch (property) {
    case AnimProperty::LocalPosition: return "localPosition";
    case AnimProperty::LocalEulerAngles: return "localEulerAngles";
    case AnimProperty::LocalScale: return "localScale";
    }
    return "?";
}

} // namespace engine
