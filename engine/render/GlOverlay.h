#pragma once
#include <cstddef>
#include <memory>

#include "engine/render/GlVertexArray.h"

namespace engine {

class DrawList2D;
class GlProgram;
class GlResources;

/// Draws a DrawList2D over the frame: screen pixels with the origin top-left, straight alpha (or
/// additive) blending, scissor clips, one draw per command. Internal to the renderer.
class GlOverlay {
public:
    explicit GlOverlay(bool gles);
    GlOverlay(const GlOverlay&) = delete;
    GlOverlay& operator=(const GlOverlay&) = delete;

    /// Returns the number of draw calls made. Commands whose indices point past the vertices are
    /// skipped (and counted in `rejectedCommands()`), never drawn.
    int draw(const DrawList2D& list, int screenWidth, int screenHeight, GlResources& resources);
    std::size_t rejectedCommands() const { return rejected_; }

private:
    std::unique_ptr<GlProgram> program_;
    GlVertexArray arrays_; ///< made in the constructor, with the GL context current
    std::size_t vboBytes_ = 0, iboBytes_ = 0;
    std::size_t rejected_ = 0;
};

} // namespace engine
