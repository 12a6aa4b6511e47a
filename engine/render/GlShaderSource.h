#pragma once
#include <string>

namespace engine {

/// GLSL sources of the renderer, written once for desktop GL 3.3 core and GLES 3.0 (GlProgram puts
/// the version and precision lines in front). Internal to the renderer.
struct GlShaderSource {
    static const char* const meshVertex;
    static const char* const meshFragment; ///< lit and unlit (u_lit switches)
    static const char* const skyVertex;
    static const char* const skyFragment;
    static const char* const effectVertex;   ///< camera-built quads: particles, lines, sprites, shadows
    static const char* const effectFragment;
    static const char* const overlayVertex;
    /// The overlay's fragment shader choosing among `slots` textures (u_texture0 ...).
    static std::string overlayFragment(int slots);
};

} // namespace engine
