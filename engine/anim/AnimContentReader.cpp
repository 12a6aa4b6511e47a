/*
 * Checks parsed nodes for kind and shape and turns them into plain values, so that parsing code
 * can be written as a chain of calls that stops at the first false. Each reader first looks at the
 * node, then converts it; a mismatch goes through fail, which hands the node and message to the
 * context and clears a flag kept for the reader's whole life. An absent optional member counts as
 * success, so callers put their default in the output before the call.
 */
#include "engine/anim/AnimContentReader.h"

#include <algorithm>

#include "engine/assets/ContentLibrary.h"

namespace engine {

// Nothing here sets ok_ back to true, so a caller that drops a false result can still find the
// failure through ok() at the end.
bool AnimContentReader::fail(const FieldSource& at, const std::string& message) {
    ok_ = false;
    ctx_.fail(at, message);
    return false;
}

bool AnimContentReader::expectObject(const FieldSource& node, std::initializer_list<std::string_view> allowed,
                                     std::string_view what) {
    if (node.kind() != FieldSource::Kind::Object)
        return fail(node, std::string("expected ") + std::string(what) + " (an object), got " +
                              FieldSource::describe(node.kind()));
    // Stops at the first unknown key and reports it at that member rather than at the object. With
    // time and value allowed, a key "tme" gives a message ending in "(allowed: time, value)".
    for (const std::string& key : node.keys()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        std::string list;
        for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        return fail(*node.member(key), "unknown key '" + key + "' in " + std::string(what) + " (allowed: " + list + ")");
    }
    return true;
}

bool AnimContentReader::expectArray(const FieldSource& node, std::string_view what) {
    if (node.kind() == FieldSource::Kind::Array) return true;
    return fail(node, std::string("expected ") + std::string(what) + " (an array), got " + FieldSource::describe(node.kind()));
}

bool AnimContentReader::number(const FieldSource& object, std::string_view key, float& out, bool required) {
    auto m = object.member(key);
    // Since fail returns false, an absent member yields true when optional and false when
    // required. The error is placed on the object because there is no member to point at.
    if (!m) return !required || fail(object, "missing \"" + std::string(key) + "\" (a number)");
    if (!m->isNumber()) return fail(*m, std::string("expected a number, got ") + FieldSource::describe(m->kind()));
    out = float(m->asNumber());
    return true;
}

bool AnimContentReader::integer(const FieldSource& object, std::string_view key, int& out, bool required) {
    auto m = object.member(key);
    if (!m) return !required || fail(object, "missing \"" + std::string(key) + "\" (an integer)");
    // Stricter than number(): other numeric kinds are refused instead of being cut down to an int.
    if (m->kind() != FieldSource::Kind::Integer)
        return fail(*m, std::string("expected an integer, got ") + FieldSource::describe(m->kind()));
    out = int(m->asInteger());
    return true;
}

bool AnimContentReader::boolean(const FieldSource& object, std::string_view key, bool& out, bool required) {
    auto m = object.member(key);
    if (!m) return !required || fail(object, "missing \"" + std::string(key) + "\" (true or false)");
    if (m->kind() != FieldSource::Kind::Bool)
        return fail(*m, std::string("expected true or false, got ") + FieldSource::describe(m->kind()));
    out = m->asBool();
    return true;
}

bool AnimContentReader::string(const FieldSource& object, std::string_view key, std::string& out, bool required) {
    auto m = object.member(key);
    if (!m) return !required || fail(object, "missing \"" + std::string(key) + "\" (a string)");
    if (m->kind() != FieldSource::Kind::String)
        return fail(*m, std::string("expected a string, got ") + FieldSource::describe(m->kind()));
    out = m->asString();
    return true;
}

// Takes the node itself, not an object and key, so the caller handles absence. Components are
// stored as they are read: [1, 2, "x"] returns false with the first two components of the output
// already set to 1 and 2.
bool AnimContentReader::vec3(const FieldSource& node, Vec3& out) {
    if (node.kind() != FieldSource::Kind::Array || node.size() != 3)
        return fail(node, std::string("expected an array of 3 numbers, got ") +
                              (node.kind() == FieldSource::Kind::Array ? "an array of " + std::to_string(node.size())
                                                                       : std::string(FieldSource::describe(node.kind()))));
    for (std::size_t i = 0; i < 3; ++i) {
        auto e = node.element(i);
        if (!e->isNumber()) return fail(*e, std::string("expected a number, got ") + FieldSource::describe(e->kind()));
        out[int(i)] = float(e->asNumber());
    }
    return true;
}

} // namespace engine
