/*
 * Presents a parsed JsonDocument as a tree of small views, each a shared owner of the document
 * plus a pointer to one node in it. Parsing yields the view of the root, and element and member
 * make further views on demand that share the same document, so a child may outlive the view it
 * came from. The value readers never throw on a kind mismatch: they give false, zero, an empty
 * result or null.
 */
#include "engine/assets/JsonFieldSource.h"

#include <fstream>
#include <sstream>

#include "engine/assets/ContentLibrary.h"
#include "engine/assets/JsonDocument.h"

namespace engine {

namespace {
// The header only forward-declares JsonDocument and so cannot name its nested Node; node_ is
// therefore a void pointer, cast back here.
const JsonDocument::Node& nodeOf(const void* p) { return *static_cast<const JsonDocument::Node*>(p); }
} // namespace

std::unique_ptr<JsonFieldSource> JsonFieldSource::parse(const std::string& text, const std::string& fileForMessages) {
    auto doc = JsonDocument::parse(text, fileForMessages);
    // Taken before the move below: argument order is unspecified, so reading doc inside that call
    // could find it already emptied.
    const void* node = &doc->root();
    return std::unique_ptr<JsonFieldSource>(new JsonFieldSource(std::move(doc), node));
}

std::unique_ptr<JsonFieldSource> JsonFieldSource::parseFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file + ": file does not exist or cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file);
}

FieldSource::Kind JsonFieldSource::kind() const { return nodeOf(node_).kind; }

bool JsonFieldSource::asBool() const {
    const auto& n = nodeOf(node_);
    return n.kind == Kind::Bool && n.scalar.boolean;
}

double JsonFieldSource::asNumber() const {
    const auto& n = nodeOf(node_);
    // Integers beyond 2^53 in magnitude may be rounded here; asInteger returns them exactly.
    if (n.kind == Kind::Integer) return double(n.scalar.integer);
    return n.kind == Kind::Number ? n.scalar.number : 0.0;
}

std::int64_t JsonFieldSource::asInteger() const {
    const auto& n = nodeOf(node_);
    // A Number node is not truncated: 2.5 gives 0, not 2.
    return n.kind == Kind::Integer ? n.scalar.integer : 0;
}

std::string JsonFieldSource::asString() const {
    const auto& n = nodeOf(node_);
    return n.kind == Kind::String ? std::string(doc_->text(n)) : std::string();
}

std::size_t JsonFieldSource::size() const {
    const auto& n = nodeOf(node_);
    return n.kind == Kind::Array || n.kind == Kind::Object ? n.count : 0;
}

std::unique_ptr<FieldSource> JsonFieldSource::element(std::size_t index) const {
    const auto& n = nodeOf(node_);
    if (n.kind != Kind::Array || index >= n.count) return nullptr;
    return std::unique_ptr<FieldSource>(new JsonFieldSource(doc_, &doc_->child(n, index)));
}

std::unique_ptr<FieldSource> JsonFieldSource::member(std::string_view key) const {
    const auto& n = nodeOf(node_);
    if (n.kind != Kind::Object) return nullptr;
    // Linear scan in stored order, so each lookup costs up to count comparisons and the first of
    // any equal names wins.
    for (std::uint32_t i = 0; i < n.count; ++i) {
        const auto& m = doc_->child(n, i);
        if (doc_->key(m) == key) return std::unique_ptr<FieldSource>(new JsonFieldSource(doc_, &m));
    }
    return nullptr;
}

std::vector<std::string> JsonFieldSource::keys() const {
    std::vector<std::string> out;
    const auto& n = nodeOf(node_);
    if (n.kind != Kind::Object) return out;
    out.reserve(n.count);
    for (std::uint32_t i = 0; i < n.count; ++i) out.emplace_back(doc_->key(doc_->child(n, i)));
    return out;
}

std::string JsonFieldSource::path() const {
    std::string p = doc_->pointerTo(nodeOf(node_));
    return p.empty() ? "/" : p;
}

} // namespace engine
