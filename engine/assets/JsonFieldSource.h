#pragma once
#include <memory>
#include <string>

#include "engine/core/FieldSource.h"

namespace engine {

class JsonDocument;

/// A FieldSource over a parsed JSON document (JsonDocument). Keeps the document alive while any view
/// of it lives. The JSON library stays inside this module: the header exposes engine types only.
class JsonFieldSource final : public FieldSource {
public:
    /// Parses `text`; throws ContentError naming `fileForMessages` when it is not valid JSON, holds a
    /// number a double cannot represent or nests deeper than JsonDocument::kMaxNesting.
    static std::unique_ptr<JsonFieldSource> parse(const std::string& text, const std::string& fileForMessages);
    /// Reads and parses a file; throws ContentError when it is missing, unreadable or not JSON.
    static std::unique_ptr<JsonFieldSource> parseFile(const std::string& file);

    Kind kind() const override;
    bool asBool() const override;
    double asNumber() const override;
    std::int64_t asInteger() const override;
    std::string asString() const override;
    std::size_t size() const override;
    std::unique_ptr<FieldSource> element(std::size_t index) const override;
    std::unique_ptr<FieldSource> member(std::string_view key) const override;
    std::vector<std::string> keys() const override;
    /// Worked out from the node's place in the document when asked: views made while reading carry
    /// no path of their own (building one per element and member was a large share of a map's load).
    std::string path() const override;

private:
    JsonFieldSource(std::shared_ptr<const JsonDocument> doc, const void* node) : doc_(std::move(doc)), node_(node) {}
    std::shared_ptr<const JsonDocument> doc_;
    const void* node_; // a JsonDocument::Node of doc_
};

} // namespace engine
