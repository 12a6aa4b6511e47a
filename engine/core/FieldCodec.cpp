/*
 * Turns authored values into floats, rotations and colours, and words the errors for values that
 * do not fit. The codecs call the detail helpers, which report a problem through the context and
 * return false, so a caller only has to pass that false on. The rotation and colour codecs parse
 * into locals first and leave the field untouched on failure.
 */
#include "engine/core/FieldCodec.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <string>

namespace engine {

const char* FieldSource::describe(Kind kind) {
    switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return "true/false";
    case Kind::Integer: return "an integer";
    case Kind::Number: return "a number";
    case Kind::String: return "a string";
    case Kind::Array: return "an array";
    case Kind::Object: return "an object";
    }
    return "?";
}

namespace detail {

// Hands `ok` back unchanged, so a codec can test, report and return early in one condition.
bool expectKind(const FieldSource& s, FieldReadContext& ctx, bool ok, const char* expected) {
    if (!ok) ctx.fail(s, std::string("expected ") + expected + ", got " + FieldSource::describe(s.kind()));
    return ok;
}

// `max` is unsigned because the upper limit of a 64-bit unsigned field does not fit in an int64.
bool refuseInteger(const FieldSource& s, FieldReadContext& ctx, std::int64_t value, std::int64_t min, std::uint64_t max) {
    ctx.fail(s, "expected an integer from " + std::to_string(min) + " to " + std::to_string(max) + ", got " +
                    std::to_string(value));
    return false;
}

bool expectFloatRange(const FieldSource& s, FieldReadContext& ctx, double value) {
    // NaN compares false here, so it is refused along with the infinities.
    if (std::abs(value) <= double(std::numeric_limits<float>::max())) return true;
    ctx.fail(s, "expected a number a float can hold (at most 3.4e38 either way), got " + std::to_string(value));
    return false;
}

// `out` must have room for `maxCount` floats. Elements the array does not supply keep the caller's
// values, and a failure partway leaves the earlier ones already written.
bool readFloats(const FieldSource& s, FieldReadContext& ctx, float* out, std::size_t minCount, std::size_t maxCount,
                const char* expected) {
    if (s.kind() != FieldSource::Kind::Array || s.size() < minCount || s.size() > maxCount) {
        std::string got = FieldSource::describe(s.kind());
        if (s.kind() == FieldSource::Kind::Array) got = "an array of " + std::to_string(s.size());
        ctx.fail(s, std::string("expected ") + expected + ", got " + got);
        return false;
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto e = s.element(i);
        if (!e->isNumber()) {
            ctx.fail(*e, std::string("expected a number, got ") + FieldSource::describe(e->kind()));
            return false;
        }
        if (!expectFloatRange(*e, ctx, e->asNumber())) return false;
        out[i] = float(e->asNumber());
    }
    return true;
}

} // namespace detail

bool FieldCodec<Quat>::read(const FieldSource& s, Quat& v, FieldReadContext& ctx) {
    Vec3 euler;
    if (!detail::readFloats(s, ctx, &euler.x, 3, 3, "Euler angles in degrees (an array of 3 numbers)")) return false;
    v = quatFromEuler(euler);
    return true;
}

bool FieldCodec<Color>::read(const FieldSource& s, Color& v, FieldReadContext& ctx) {
    if (s.kind() == FieldSource::Kind::String) {
        const std::string text = s.asString();
        const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#';
        bool hexOk = shapeOk;
        // The cast matters because isxdigit is undefined for negative char values, which non-ASCII
        // text can produce. Checking each digit here also means stoi below cannot throw.
        for (std::size_t i = 1; hexOk && i < text.size(); ++i) hexOk = std::isxdigit(static_cast<unsigned char>(text[i]));
        if (!hexOk) {
            ctx.fail(s, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"");
            return false;
        }
        // Reads two hex digits as 0 to 1. For "#FF8000", byte(3) takes "80", which is 128 / 255,
        // about 0.502.
        auto byte = [&](std::size_t at) { return float(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f; };
        v = Color(byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 1.0f);
        return true;
    }
    // Alpha starts at 1, so an array of three numbers gives an opaque colour.
    float c[4] = {1, 1, 1, 1};
    if (!detail::readFloats(s, ctx, c, 3, 4, "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or 3-4 numbers)")) return false;
    v = Color(c[0], c[1], c[2], c[3]);
    return true;
}

} // namespace engine
