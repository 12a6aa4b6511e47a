#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Read-only view of one authored value (a node of a content file), independent of the file format.
/// The content loader implements it; field codecs read through it. `path()` names the node for
/// error messages (a JSON pointer such as "/children/2/components/0/speed").
class FieldSource {
public:
    enum class Kind { Null, Bool, Integer, Number, String, Array, Object };
    virtual ~FieldSource() = default;

    virtual Kind kind() const = 0;
    virtual bool asBool() const = 0;
    virtual double asNumber() const = 0;       ///< Integer or Number
    virtual std::int64_t asInteger() const = 0; ///< Integer only
    virtual std::string asString() const = 0;
    virtual std::size_t size() const = 0;        ///< elements of an Array, members of an Object
    virtual std::unique_ptr<FieldSource> element(std::size_t index) const = 0;
    /// Null when the member is absent.
    virtual std::unique_ptr<FieldSource> member(std::string_view key) const = 0;
    virtual std::vector<std::string> keys() const = 0;
    virtual std::string path() const = 0;

    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Number; }
    /// "a number", "a string", ... for "expected X, got Y" messages.
    static const char* describe(Kind kind);
};

} // namespace engine
