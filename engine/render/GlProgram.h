#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

/// A linked GL shader program built from one vertex and one fragment source written for both GL
/// dialects (desktop GL 3.3 core and GLES 3.0): the right version and precision lines are put in
/// front. Uniform locations are looked up once and cached. Internal to the renderer; needs a
/// current GL context for every call, including destruction.
class GlProgram {
public:
    /// Compiles and links; throws std::runtime_error with the compiler log on failure.
    GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource, bool gles);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const;
    unsigned id() const { return program_; }
    /// -1 when the program has no such active uniform (setting it is then a no-op).
    int location(const char* uniform);

    void set(const char* uniform, float v);
    void set(const char* uniform, int v);
    void set(const char* uniform, const Vec2& v);
    void set(const char* uniform, const Vec3& v);
    void set(const char* uniform, const Vec4& v);
    void set(const char* uniform, const Color& c) { set(uniform, c.vec4()); }
    void set(const char* uniform, const Mat3& m);
    void set(const char* uniform, const Mat4& m);

    /// Lets the caller skip per-camera uniforms already set for this program.
    std::uint64_t frameStamp = 0;

    static std::string preamble(bool gles);

private:
    unsigned program_ = 0;
    std::unordered_map<const char*, int> locations_; // keyed by the literal's address
};

} // namespace engine
