#pragma once
/// Internal: typed reading of animation content (clips, controllers) with errors that name the
/// JSON path and what was expected. Every failure goes through the content library's context,
/// which reports the file.
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/FieldSource.h"
#include "engine/core/Math.h"

namespace engine {

class AssetReadContext;

class AnimContentReader {
public:
    explicit AnimContentReader(AssetReadContext& ctx) : ctx_(ctx) {}

    /// Records an error; returns false so callers can `return reader.fail(...)`.
    bool fail(const FieldSource& at, const std::string& message);
    bool ok() const { return ok_; }
    AssetReadContext& context() const { return ctx_; }

    /// `node` must be an object with only the `allowed` keys (typos are errors, not silently ignored).
    bool expectObject(const FieldSource& node, std::initializer_list<std::string_view> allowed, std::string_view what);
    bool expectArray(const FieldSource& node, std::string_view what);

    // Members of an object. `required` members that are absent are errors; absent optional members
    // leave `out` unchanged. False on any error.
    bool number(const FieldSource& object, std::string_view key, float& out, bool required);
    bool integer(const FieldSource& object, std::string_view key, int& out, bool required);
    bool boolean(const FieldSource& object, std::string_view key, bool& out, bool required);
    bool string(const FieldSource& object, std::string_view key, std::string& out, bool required);
    bool vec3(const FieldSource& node, Vec3& out);

private:
    AssetReadContext& ctx_;
    bool ok_ = true;
};

} // namespace engine
