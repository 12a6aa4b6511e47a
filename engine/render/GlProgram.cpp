/*
 * Builds a program from two sources and sets its uniforms by name. The constructor either ends
 * with a linked program or throws after deleting the GL objects it made. The set() overloads go
 * through location(), and glUniform calls write to the program in use, so use() must come before
 * them.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>

#include <stdexcept>
#include <vector>

namespace engine {

namespace {

// Returns a compiled shader that the caller must delete, or deletes it and throws with the
// compiler's log.
GLuint compile(GLenum type, const std::string& source, const std::string& name) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed char, so data() is a valid empty string even when the driver reports
        // no log.
        std::vector<char> log(std::size_t(std::max(length, 1)));
        glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error("shader '" + name + "' (" + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 ") does not compile: " + std::string(log.data()));
    }
    return shader;
}

} // namespace

// The version line has to come before any other shader code, so the sources are appended to this
// text.
std::string GlProgram::preamble(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n"
                : "#version 330 core\n";
}

GlProgram::GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource, bool gles) {
    const std::string head = preamble(gles);
    const GLuint vs = compile(GL_VERTEX_SHADER, head + vertexSource, name);
    GLuint fs = 0;
    // The destructor does not run when a constructor throws, so the vertex shader is deleted here
    // if the fragment shader fails.
    try {
        fs = compile(GL_FRAGMENT_SHADER, head + fragmentSource, name);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(std::size_t(std::max(length, 1)));
        glGetProgramInfoLog(program_, GLsizei(log.size()), nullptr, log.data());
        glDeleteProgram(program_);
        throw std::runtime_error("shader '" + name + "' does not link: " + std::string(log.data()));
    }
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

void GlProgram::use() const { glUseProgram(program_); }

int GlProgram::location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const int loc = glGetUniformLocation(program_, uniform);
    // A result of -1 is cached too, so a uniform the linker dropped is not looked up again.
    locations_.emplace(uniform, loc);
    return loc;
}

void GlProgram::set(const char* u, float v) { glUniform1f(location(u), v); }
void GlProgram::set(const char* u, int v) { glUniform1i(location(u), v); }
void GlProgram::set(const char* u, const Vec2& v) { glUniform2f(location(u), v.x, v.y); }
void GlProgram::set(const char* u, const Vec3& v) { glUniform3f(location(u), v.x, v.y, v.z); }
void GlProgram::set(const char* u, const Vec4& v) { glUniform4f(location(u), v.x, v.y, v.z, v.w); }
// GLM stores matrices column by column, as GL expects, so no transpose is asked for.
void GlProgram::set(const char* u, const Mat3& m) { glUniformMatrix3fv(location(u), 1, GL_FALSE, &m[0][0]); }
void GlProgram::set(const char* u, const Mat4& m) { glUniformMatrix4fv(location(u), 1, GL_FALSE, &m[0][0]); }

} // namespace engine
