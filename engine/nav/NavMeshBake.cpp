/*
 * Turns a navmesh and its fingerprint into JSON text and back. read() checks the header through
 * keyOf(), then bounds and counts, then the tile text, and stops at the first failure with a
 * message; only then do the bytes go to NavMeshData::fromTileData. keyOf() also works alone, so a
 * caller can compare fingerprints without decoding the tile. Both directions share the format
 * number and the base64 alphabet.
 */
#include "engine/nav/NavMeshBake.h"

#include <array>
#include <cstdio>
#include <vector>

#include "engine/core/FieldSource.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

namespace {

// Written into each bake and demanded by keyOf(), so changing it makes bakes with another number
// unreadable.
constexpr int kFormat = 1;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and emits them as four 6-bit letters, with '=' where input ran
// out. The single byte 0x4D gives chunk 0x4D0000, indices 19 and 16, and so "TQ==".
std::string base64(const std::vector<unsigned char>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        const std::uint32_t chunk = std::uint32_t(bytes[i]) << 16 | (left > 1 ? std::uint32_t(bytes[i + 1]) << 8 : 0u) |
                                    (left > 2 ? std::uint32_t(bytes[i + 2]) : 0u);
        out += kAlphabet[(chunk >> 18) & 63];
        out += kAlphabet[(chunk >> 12) & 63];
        out += left > 1 ? kAlphabet[(chunk >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[chunk & 63] : '=';
    }
    return out;
}

/// Decodes standard base64 with padding; false on any character outside it or a broken length.
bool unbase64(const std::string& text, std::vector<unsigned char>& out) {
    // Reverse table from character to 6-bit value, with -1 for characters outside the alphabet.
    // Indexing goes through unsigned char because a plain char above 127 may be negative.
    std::array<int, 256> value{};
    value.fill(-1);
    for (int i = 0; i < 64; ++i) value[std::size_t(static_cast<unsigned char>(kAlphabet[i]))] = i;
    // Empty text passes this test and decodes to no bytes.
    if (text.size() % 4 != 0) return false;
    out.clear();
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + std::size_t(k)];
            // '=' counts as padding only in the last two places of the last group. Anywhere else
            // it falls through to the table, where it is -1: "TQ==" decodes, "T===" does not.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                v[k] = 0;
                ++padding;
                continue;
            }
            if (padding > 0) return false; // data after padding
            v[k] = value[std::size_t(static_cast<unsigned char>(c))];
            if (v[k] < 0) return false;
        }
        const std::uint32_t chunk = std::uint32_t(v[0]) << 18 | std::uint32_t(v[1]) << 12 | std::uint32_t(v[2]) << 6 |
                                    std::uint32_t(v[3]);
        // Each '=' drops one byte from the end: "TQ==" has padding 2 and yields one byte, while a
        // full group yields three.
        out.push_back(static_cast<unsigned char>(chunk >> 16));
        if (padding < 2) out.push_back(static_cast<unsigned char>(chunk >> 8));
        if (padding < 1) out.push_back(static_cast<unsigned char>(chunk));
    }
    return true;
}

/// Nine significant digits: a float read back from its text is the same float.
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(v));
    return text;
}

std::string vec3(const Vec3& v) { return "[" + number(v.x) + ", " + number(v.y) + ", " + number(v.z) + "]"; }

// On false, `out` may already hold the leading elements, so it must not be used then.
bool readVec3(const FieldSource& root, const char* name, Vec3& out) {
    const auto v = root.member(name);
    if (!v || v->kind() != FieldSource::Kind::Array || v->size() != 3) return false;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto e = v->element(i);
        if (!e->isNumber()) return false;
        out[int(i)] = float(e->asNumber());
    }
    return true;
}

bool readCount(const FieldSource& root, const char* name, int& out) {
    const auto v = root.member(name);
    // The range is tested on the wide integer before the cast, so a count that does not fit an int
    // is refused and not wrapped.
    if (!v || v->kind() != FieldSource::Kind::Integer || v->asInteger() < 0 || v->asInteger() > 0x7fffffff) return false;
    out = int(v->asInteger());
    return true;
}

} // namespace

std::string NavMeshBake::keyText(std::uint64_t key) {
    // Sixteen digits and the terminator. Zero padding matters because keyOf() demands exactly 16
    // characters: 0x2a becomes "000000000000002a".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(key));
    return text;
}

// Bounds and counts are stored beside the tile because read() passes them on to fromTileData as
// given.
std::string NavMeshBake::write(std::uint64_t key, const NavMeshData& mesh) {
    return "{\n  \"navMeshBake\": " + std::to_string(kFormat) + ",\n  \"key\": \"" + keyText(key) +
           "\",\n  \"boundsMin\": " + vec3(mesh.boundsMin()) + ",\n  \"boundsMax\": " + vec3(mesh.boundsMax()) +
           ",\n  \"polygons\": " + std::to_string(mesh.polygonCount()) + ",\n  \"vertices\": " +
           std::to_string(mesh.vertexCount()) + ",\n  \"tile\": \"" + base64(mesh.tileData()) + "\"\n}\n";
}

std::optional<std::uint64_t> NavMeshBake::keyOf(const FieldSource& root) {
    if (root.kind() != FieldSource::Kind::Object) return std::nullopt;
    const auto format = root.member("navMeshBake");
    const auto key = root.member("key");
    if (!format || format->kind() != FieldSource::Kind::Integer || format->asInteger() != kFormat || !key ||
        key->kind() != FieldSource::Kind::String)
        return std::nullopt;
    const std::string text = key->asString();
    // Tested first because stoull throws on text without digits and would accept a sign, leading
    // blanks or an 0x prefix. Sixteen hex digits always fit 64 bits. Upper-case digits are
    // refused, matching what keyText() prints.
    if (text.size() != 16 || text.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
    return std::uint64_t(std::stoull(text, nullptr, 16));
}

std::shared_ptr<NavMeshData> NavMeshBake::read(const FieldSource& root, std::string& error) {
    if (!keyOf(root)) {
        error = "not a navmesh bake of format " + std::to_string(kFormat) + " (no \"navMeshBake\" and \"key\")";
        return nullptr;
    }
    Vec3 low, high;
    int polygons = 0, vertices = 0;
    if (!readVec3(root, "boundsMin", low) || !readVec3(root, "boundsMax", high) || !readCount(root, "polygons", polygons) ||
        !readCount(root, "vertices", vertices)) {
        error = "a navmesh bake needs \"boundsMin\", \"boundsMax\" (three numbers each), \"polygons\" and \"vertices\"";
        return nullptr;
    }
    const auto tile = root.member("tile");
    std::vector<unsigned char> bytes;
    if (!tile || tile->kind() != FieldSource::Kind::String || !unbase64(tile->asString(), bytes)) {
        error = "the navmesh bake's \"tile\" is not base64 text";
        return nullptr;
    }
    return NavMeshData::fromTileData(bytes, low, high, polygons, vertices, error);
}

} // namespace engine
