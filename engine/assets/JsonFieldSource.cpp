#include "engine/assets/JsonFieldSource.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentLibrary.h"

namespace engine {

struct JsonFieldSource::Document {
    nlohmann::ordered_json root;
};

namespace {
const nlohmann::ordered_json& nodeOf(const void* p) { return *static_cast<const nlohmann::ordered_json*>(p); }

/// JSON pointer escaping of one reference token.
std::string escapeToken(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

/// Where the nesting of arrays and objects first goes deeper than `limit`, as a byte offset; npos
/// when it never does. Strings are skipped, so brackets inside them do not count; the text need
/// not be valid JSON (the parser reports that).
std::size_t tooDeepAt(const std::string& text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string::npos;
}
} // namespace

std::unique_ptr<JsonFieldSource> JsonFieldSource::parse(const std::string& text, const std::string& fileForMessages) {
    // Deep documents would exhaust the stack of whoever walks them (the reader, the copy, the
    // destructor), so they are refused before anything is built.
    if (const std::size_t at = tooDeepAt(text, kMaxNesting); at != std::string::npos)
        throw ContentError(fileForMessages + ": at byte " + std::to_string(at) + ": arrays and objects nested deeper than " +
                           std::to_string(kMaxNesting) + " levels; content is never nested that deep");
    auto doc = std::make_shared<Document>();
    try {
        doc->root = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::ordered_json::parse_error& e) {
        throw ContentError(fileForMessages + ": not valid JSON (" + e.what() + "); fix the syntax at that place");
    } catch (const nlohmann::ordered_json::exception& e) {
        // Every other failure of the library, such as a number no double holds (1e400).
        throw ContentError(fileForMessages + ": cannot be read as JSON (" + e.what() + "); fix the value at that place");
    }
    const void* node = &doc->root;
    return std::unique_ptr<JsonFieldSource>(new JsonFieldSource(std::move(doc), node, ""));
}

std::unique_ptr<JsonFieldSource> JsonFieldSource::parseFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file + ": file does not exist or cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file);
}

FieldSource::Kind JsonFieldSource::kind() const {
    const auto& n = nodeOf(node_);
    if (n.is_null()) return Kind::Null;
    if (n.is_boolean()) return Kind::Bool;
    // An unsigned number above the int64 range is no integer we can hold; as a number it is
    // refused by integer fields and read approximately by float fields.
    if (n.is_number_unsigned() && n.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        return Kind::Number;
    if (n.is_number_integer()) return Kind::Integer;
    if (n.is_number()) return Kind::Number;
    if (n.is_string()) return Kind::String;
    if (n.is_array()) return Kind::Array;
    return Kind::Object;
}

bool JsonFieldSource::asBool() const { return nodeOf(node_).is_boolean() && nodeOf(node_).get<bool>(); }

double JsonFieldSource::asNumber() const {
    const auto& n = nodeOf(node_);
    return n.is_number() ? n.get<double>() : 0.0;
}

std::int64_t JsonFieldSource::asInteger() const {
    return kind() == Kind::Integer ? nodeOf(node_).get<std::int64_t>() : 0;
}

std::string JsonFieldSource::asString() const {
    const auto& n = nodeOf(node_);
    return n.is_string() ? n.get<std::string>() : std::string();
}

std::size_t JsonFieldSource::size() const {
    const auto& n = nodeOf(node_);
    return n.is_array() || n.is_object() ? n.size() : 0;
}

std::unique_ptr<FieldSource> JsonFieldSource::element(std::size_t index) const {
    const auto& n = nodeOf(node_);
    if (!n.is_array() || index >= n.size()) return nullptr;
    return std::unique_ptr<FieldSource>(new JsonFieldSource(doc_, &n[index], path_ + "/" + std::to_string(index)));
}

std::unique_ptr<FieldSource> JsonFieldSource::member(std::string_view key) const {
    const auto& n = nodeOf(node_);
    if (!n.is_object()) return nullptr;
    auto it = n.find(std::string(key));
    if (it == n.end()) return nullptr;
    return std::unique_ptr<FieldSource>(new JsonFieldSource(doc_, &*it, path_ + "/" + escapeToken(key)));
}

std::vector<std::string> JsonFieldSource::keys() const {
    std::vector<std::string> out;
    const auto& n = nodeOf(node_);
    if (!n.is_object()) return out;
    for (auto it = n.begin(); it != n.end(); ++it) out.push_back(it.key());
    return out;
}

} // namespace engine
