/*
 * Turns an authored string into an enum value by exact, case-sensitive match against a table of
 * names; on failure it reports the accepted names and leaves the output untouched.
 */
#pragma once
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/FieldCodec.h"

namespace engine::detail {

/// Reads an enumeration authored by name; the message lists the accepted names.
template <class E>
bool readNamedEnum(const FieldSource& s, E& out, FieldReadContext& ctx,
                   std::initializer_list<std::pair<const char*, E>> names) {
    // Built before both checks because either failure message needs it.
    std::string accepted;
    // Quotes and joins the names: box and cone give "box", "cone".
    for (const auto& [name, value] : names) accepted += (accepted.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    if (s.kind() != FieldSource::Kind::String) {
        ctx.fail(s, "expected one of " + accepted + ", got " + FieldSource::describe(s.kind()));
        return false;
    }
    const std::string text = s.asString();
    for (const auto& [name, value] : names)
        if (text == name) {
            out = value;
            return true;
        }
    ctx.fail(s, "expected one of " + accepted + ", got \"" + text + "\"");
    return false;
}

} // namespace engine::detail
