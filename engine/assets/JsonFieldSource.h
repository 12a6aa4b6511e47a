#pragma once
#include <memory>
#include <string>

#include "engine/core/FieldSource.h"

namespace engine {

/// A FieldSource over a parsed JSON document. Keeps the document alive while any view of it lives.
/// The JSON library stays inside this module: the header exposes engine types only.
class JsonFieldSource final : public FieldSource {
public:
    /// Arrays and objects nested deeper than this are refused (the shipped content needs about 20).
    static constexpr std::size_t kMaxNesting = 256;

    /// Parses `text`; throws ContentError naming `fileForMessages` when it is not valid JSON, holds a
    /// number a double cannot represent or nests deeper than kMaxNesting.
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
    std::string path() const override { return path_.empty() ? "/" : path_; }

    struct Document;

private:
    JsonFieldSource(std::shared_ptr<const Document> doc, const void* node, std::string path)
        : doc_(std::move(doc)), node_(node), path_(std::move(path)) {}
    std::shared_ptr<const Document> doc_;
    const void* node_; // a node of doc_'s JSON tree
    std::string path_;
};

} // namespace engine
