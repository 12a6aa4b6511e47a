#include "engine/assets/JsonDocument.h"

#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentLibrary.h"

namespace engine {

using Kind = FieldSource::Kind;

/// Collects a document's values as they are read. A container's children are read (and kept
/// pending) before the container ends; when it ends they move, side by side, to the document's
/// node array, and the container becomes one pending node that knows where they are.
class JsonDocument::Builder {
public:
    explicit Builder(JsonDocument& doc) : doc_(doc) {}

    std::string& pool() { return doc_.pool_; }
    void push(const Node& node) { pending_.push_back(node); }
    void pushString(std::uint32_t offset, std::uint32_t length) {
        Node n;
        n.kind = Kind::String;
        n.first = offset;
        n.count = length;
        pending_.push_back(n);
    }
    void open() { frames_.push_back(pending_.size()); }
    void close(Kind kind) {
        const std::size_t start = frames_.back();
        frames_.pop_back();
        Node container;
        container.kind = kind;
        container.first = std::uint32_t(doc_.nodes_.size());
        container.count = std::uint32_t(pending_.size() - start);
        doc_.nodes_.insert(doc_.nodes_.end(), pending_.begin() + std::ptrdiff_t(start), pending_.end());
        pending_.resize(start);
        pending_.push_back(container);
        // The children now have their places: their own children learn where their parent is.
        for (std::uint32_t i = container.first; i < container.first + container.count; ++i) adopt(i);
    }
    /// Names the value just read as a member of the open object. A name given twice keeps its first
    /// place and its last value, as the JSON library does.
    void nameLast(std::uint32_t keyOffset, std::uint32_t keyLength) {
        Node& value = pending_.back();
        value.keyOffset = keyOffset;
        value.keyLength = keyLength;
        const std::string_view name(doc_.pool_.data() + keyOffset, keyLength);
        for (std::size_t i = frames_.back(); i + 1 < pending_.size(); ++i)
            if (doc_.key(pending_[i]) == name) {
                pending_[i] = value;
                pending_.pop_back();
                return;
            }
    }
    void finish() {
        doc_.root_ = std::uint32_t(doc_.nodes_.size());
        doc_.nodes_.push_back(pending_.back());
        pending_.clear();
        adopt(doc_.root_);
    }

    /// Copies a document the JSON library read.
    void copy(const nlohmann::ordered_json& j) {
        Node n;
        switch (j.type()) {
        case nlohmann::ordered_json::value_t::boolean:
            n.kind = Kind::Bool;
            n.scalar.boolean = j.get<bool>();
            return push(n);
        case nlohmann::ordered_json::value_t::number_integer:
            n.kind = Kind::Integer;
            n.scalar.integer = j.get<std::int64_t>();
            return push(n);
        case nlohmann::ordered_json::value_t::number_unsigned: {
            // Above the int64 range it is no integer we can hold: a number, read approximately.
            const auto u = j.get<std::uint64_t>();
            if (u > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
                n.kind = Kind::Number;
                n.scalar.number = double(u);
            } else {
                n.kind = Kind::Integer;
                n.scalar.integer = std::int64_t(u);
            }
            return push(n);
        }
        case nlohmann::ordered_json::value_t::number_float:
            n.kind = Kind::Number;
            n.scalar.number = j.get<double>();
            return push(n);
        case nlohmann::ordered_json::value_t::string: {
            const auto& s = j.get_ref<const std::string&>();
            const auto offset = std::uint32_t(pool().size());
            pool() += s;
            return pushString(offset, std::uint32_t(s.size()));
        }
        case nlohmann::ordered_json::value_t::array:
            open();
            for (const auto& e : j) copy(e);
            return close(Kind::Array);
        case nlohmann::ordered_json::value_t::object:
            open();
            for (const auto& [name, value] : j.get_ref<const nlohmann::ordered_json::object_t&>()) {
                const auto offset = std::uint32_t(pool().size());
                pool() += name;
                copy(value);
                nameLast(offset, std::uint32_t(name.size()));
            }
            return close(Kind::Object);
        default: // null (binary and discarded values never come out of a parse)
            return push(n);
        }
    }

private:
    /// Points the children of the container at `index` (if it is one) back at it.
    void adopt(std::uint32_t index) {
        const Node& n = doc_.nodes_[index];
        if (n.kind != Kind::Array && n.kind != Kind::Object) return;
        for (std::uint32_t c = n.first; c < n.first + n.count; ++c) doc_.nodes_[c].parent = index;
    }

    JsonDocument& doc_;
    std::vector<Node> pending_;
    std::vector<std::size_t> frames_; // where each open container's children start in pending_
};

namespace {

/// The common subset of JSON, read straight into the builder. Returns false at anything it does not
/// take (the caller then hands the whole text to the JSON library, which reads it or says why not).
class FastJsonParser {
public:
    FastJsonParser(std::string_view text, JsonDocument::Builder& builder, std::size_t maxNesting)
        : p_(text.data()), end_(text.data() + text.size()), b_(builder), depthLeft_(maxNesting) {}

    bool parseDocument() {
        skipSpace();
        if (!value()) return false;
        skipSpace();
        return p_ == end_;
    }

private:
    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool value() {
        if (p_ == end_) return false;
        switch (*p_) {
        case '{':
        case '[': {
            if (depthLeft_ == 0) return false; // too deep: the careful path says where
            --depthLeft_;
            const bool read = *p_ == '{' ? object() : array();
            ++depthLeft_;
            return read;
        }
        case '"': {
            std::uint32_t offset = 0, length = 0;
            if (!string(offset, length)) return false;
            b_.pushString(offset, length);
            return true;
        }
        case 't': return literal("true", Kind::Bool, true);
        case 'f': return literal("false", Kind::Bool, false);
        case 'n': return literal("null", Kind::Null, false);
        default: return number();
        }
    }

    bool literal(std::string_view word, Kind kind, bool truth) {
        if (std::size_t(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
        p_ += word.size();
        JsonDocument::Node n;
        n.kind = kind;
        n.scalar.boolean = truth;
        b_.push(n);
        return true;
    }

    bool object() { return container('}', Kind::Object, [this] { return member(); }); }
    bool array() { return container(']', Kind::Array, [this] { return value(); }); }

    /// An array or object from its opening bracket: items read by `readItem`, separated by commas,
    /// up to `closer`.
    template <class ReadItem>
    bool container(char closer, Kind kind, ReadItem readItem) {
        ++p_; // the opening bracket
        b_.open();
        skipSpace();
        if (p_ != end_ && *p_ == closer) {
            ++p_;
            b_.close(kind);
            return true;
        }
        for (;;) {
            if (!readItem()) return false;
            skipSpace();
            if (p_ == end_) return false;
            if (*p_ == closer) {
                ++p_;
                b_.close(kind);
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            skipSpace();
        }
    }

    /// One "name": value pair of an object.
    bool member() {
        std::uint32_t keyOffset = 0, keyLength = 0;
        if (p_ == end_ || *p_ != '"' || !string(keyOffset, keyLength)) return false;
        skipSpace();
        if (p_ == end_ || *p_ != ':') return false;
        ++p_;
        skipSpace();
        if (!value()) return false;
        b_.nameLast(keyOffset, keyLength);
        return true;
    }

    /// Bytes of the well-formed UTF-8 sequence at `p` (RFC 3629: no overlong forms, no surrogates,
    /// nothing past U+10FFFF, as the JSON library checks); 0 when it is not one.
    static std::size_t utf8Sequence(const char* p, const char* end) {
        const auto at = [&](std::size_t i) { return p + i < end ? static_cast<unsigned char>(p[i]) : 0u; };
        const auto in = [](unsigned v, unsigned lo, unsigned hi) { return v >= lo && v <= hi; };
        const unsigned b0 = at(0), b1 = at(1), b2 = at(2), b3 = at(3);
        if (in(b0, 0xC2, 0xDF)) return in(b1, 0x80, 0xBF) ? 2 : 0;
        if (in(b0, 0xE0, 0xEF)) {
            const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80, hi = b0 == 0xED ? 0x9F : 0xBF;
            return in(b1, lo, hi) && in(b2, 0x80, 0xBF) ? 3 : 0;
        }
        if (in(b0, 0xF0, 0xF4)) {
            const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80, hi = b0 == 0xF4 ? 0x8F : 0xBF;
            return in(b1, lo, hi) && in(b2, 0x80, 0xBF) && in(b3, 0x80, 0xBF) ? 4 : 0;
        }
        return 0;
    }

    /// A string of printable characters (well-formed UTF-8) and the one-letter escapes, into the pool.
    bool string(std::uint32_t& offset, std::uint32_t& length) {
        ++p_; // '"'
        std::string& pool = b_.pool();
        offset = std::uint32_t(pool.size());
        for (;;) {
            const char* run = p_;
            while (p_ != end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
                   static_cast<unsigned char>(*p_) < 0x80)
                ++p_;
            pool.append(run, std::size_t(p_ - run));
            if (p_ == end_) return false;
            if (*p_ == '"') {
                ++p_;
                length = std::uint32_t(pool.size() - offset);
                return true;
            }
            if (static_cast<unsigned char>(*p_) >= 0x80) {
                const std::size_t n = utf8Sequence(p_, end_);
                if (n == 0) return false;
                pool.append(p_, n);
                p_ += n;
                continue;
            }
            if (*p_ != '\\' || p_ + 1 == end_) return false; // control characters
            switch (p_[1]) {
            case '"': pool += '"'; break;
            case '\\': pool += '\\'; break;
            case '/': pool += '/'; break;
            case 'b': pool += '\b'; break;
            case 'f': pool += '\f'; break;
            case 'n': pool += '\n'; break;
            case 'r': pool += '\r'; break;
            case 't': pool += '\t'; break;
            default: return false; // \u and anything else
            }
            p_ += 2;
        }
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    /// JSON's number grammar; integers in the int64 range and doubles that do not overflow or
    /// underflow (both correctly rounded, as the library's strtod is).
    bool number() {
        const char* start = p_;
        if (p_ != end_ && *p_ == '-') ++p_;
        if (p_ == end_) return false;
        if (*p_ == '0') {
            ++p_;
        } else if (isDigit(*p_)) {
            while (p_ != end_ && isDigit(*p_)) ++p_;
        } else {
            return false;
        }
        bool fraction = false;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (p_ == end_ || !isDigit(*p_)) return false;
            while (p_ != end_ && isDigit(*p_)) ++p_;
            fraction = true;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !isDigit(*p_)) return false;
            while (p_ != end_ && isDigit(*p_)) ++p_;
            fraction = true;
        }
        JsonDocument::Node n;
        if (fraction) {
            n.kind = Kind::Number;
            const auto [at, error] = std::from_chars(start, p_, n.scalar.number);
            if (error != std::errc() || at != p_) return false;
        } else {
            n.kind = Kind::Integer;
            const auto [at, error] = std::from_chars(start, p_, n.scalar.integer);
            if (error != std::errc() || at != p_) return false;
        }
        b_.push(n);
        return true;
    }

    const char* p_;
    const char* end_;
    JsonDocument::Builder& b_;
    std::size_t depthLeft_; // containers that may still open inside the current one
};

/// Where the nesting of arrays and objects first goes deeper than `limit`, as a byte offset; npos
/// when it never does. Strings are skipped, so brackets inside them do not count; the text need
/// not be valid JSON (the parser reports that).
std::size_t tooDeepAt(std::string_view text, std::size_t limit) {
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

/// JSON pointer escaping of one reference token.
void appendToken(std::string& out, std::string_view key) {
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
}

} // namespace

std::shared_ptr<const JsonDocument> JsonDocument::parse(std::string_view text, const std::string& fileForMessages,
                                                        Reader reader) {
    // Offsets into the pool and the node array are 32-bit.
    if (text.size() >= std::size_t(std::numeric_limits<std::uint32_t>::max()) / 2)
        throw ContentError(fileForMessages + ": " + std::to_string(text.size()) +
                           " bytes is too large for a content file; split it");
    auto doc = std::make_shared<JsonDocument>();
    doc->nodes_.reserve(text.size() / 8);
    if (reader == Reader::Fastest) {
        // Our parser counts the nesting itself and gives up past the limit, so valid content is
        // read in one pass; everything it gives up on takes the careful path below.
        Builder builder(*doc);
        FastJsonParser fast(text, builder, kMaxNesting);
        if (fast.parseDocument()) {
            builder.finish();
            return doc;
        }
        doc = std::make_shared<JsonDocument>();
    }
    // Deep documents would exhaust the stack of whoever walks them (the library's parser, the copy,
    // the reader), so they are refused before anything is built.
    if (const std::size_t at = tooDeepAt(text, kMaxNesting); at != std::string::npos)
        throw ContentError(fileForMessages + ": at byte " + std::to_string(at) + ": arrays and objects nested deeper than " +
                           std::to_string(kMaxNesting) + " levels; content is never nested that deep");
    nlohmann::ordered_json parsed;
    try {
        parsed = nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::ordered_json::parse_error& e) {
        throw ContentError(fileForMessages + ": not valid JSON (" + e.what() + "); fix the syntax at that place");
    } catch (const nlohmann::ordered_json::exception& e) {
        // Every other failure of the library, such as a number no double holds (1e400).
        throw ContentError(fileForMessages + ": cannot be read as JSON (" + e.what() + "); fix the value at that place");
    }
    Builder builder(*doc);
    builder.copy(parsed);
    builder.finish();
    return doc;
}

std::string JsonDocument::pointerTo(const Node& node) const {
    std::vector<const Node*> chain; // the node and its ancestors below the root, deepest first
    for (const Node* n = &node; n->parent != kNoParent; n = &nodes_[n->parent]) chain.push_back(n);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Node& container = nodes_[(*it)->parent];
        out += '/';
        if (container.kind == Kind::Array)
            out += std::to_string(std::uint32_t(*it - &nodes_[container.first]));
        else
            appendToken(out, key(**it));
    }
    return out;
}

} // namespace engine
