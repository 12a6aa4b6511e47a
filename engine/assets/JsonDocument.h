#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldSource.h"

namespace engine {

/// One parsed JSON text held in two blocks: every value is a small node in one array (the members
/// of an object or the elements of an array side by side), and every string and member name is
/// in one pool. Immutable once parsed; nodes never move, so views may keep pointers to them.
///
/// Content files (a map is a few hundred kilobytes) are read by a parser of our own that handles
/// the JSON they use; anything else (a syntax error, a number no double or int64 holds, escaped
/// code points, bytes that are not well-formed UTF-8) goes through the JSON library, whose result is
/// copied in, so every document reads and fails exactly as the library reads it.
class JsonDocument {
public:
    static constexpr std::uint32_t kNoParent = 0xffffffffu;

    struct Node {
        FieldSource::Kind kind = FieldSource::Kind::Null;
        std::uint32_t keyOffset = 0, keyLength = 0; // the member's name in the pool (members of objects)
        std::uint32_t first = 0, count = 0;         // children (arrays, objects) or characters in the pool (strings)
        std::uint32_t parent = kNoParent;           // the container holding it (an index into the node array)
        union Scalar {
            bool boolean;
            std::int64_t integer;
            double number;
        } scalar{};
    };

    /// Arrays and objects nested deeper than this are refused (the shipped content needs about 20).
    static constexpr std::size_t kMaxNesting = 256;

    /// Who reads the text: our parser where it can (the JSON library for the rest), or the library
    /// alone (tests compare the two).
    enum class Reader { Fastest, Library };

    /// Parses `text`; throws ContentError naming `fileForMessages` when it is not valid JSON, holds a
    /// number a double cannot represent or nests deeper than kMaxNesting.
    static std::shared_ptr<const JsonDocument> parse(std::string_view text, const std::string& fileForMessages,
                                                     Reader reader = Reader::Fastest);

    const Node& root() const { return nodes_[root_]; }
    /// Element or member `index` of an array or object (index < count).
    const Node& child(const Node& container, std::size_t index) const { return nodes_[container.first + index]; }
    std::string_view key(const Node& member) const { return {pool_.data() + member.keyOffset, member.keyLength}; }
    std::string_view text(const Node& string) const { return {pool_.data() + string.first, string.count}; }
    /// The JSON pointer of a node of this document ("" for the root), found by walking up its parents.
    std::string pointerTo(const Node& node) const;

    class Builder;

private:
    std::vector<Node> nodes_;
    std::string pool_;
    std::uint32_t root_ = 0;
};

} // namespace engine
