/*
 * Uploads a 2D draw list into two streaming buffers and issues its commands in list order, so
 * later ones cover earlier ones. Each command is checked against the list, then given its own
 * clip, blend mode and texture before its draw. The pass turns depth testing, depth writes and
 * culling off and leaves them so; whoever draws or clears next must set them again.
 */
#include "engine/render/GlOverlay.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList2D.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlResources.h"
#include "engine/render/GlShaderSource.h"

namespace engine {

namespace {
// Checks the command's index span first, then each vertex index in it, so nothing reads past
// either buffer on the GPU. The sum is widened to size_t before it is compared.
bool indicesInRange(const DrawList2D& list, const DrawCommand2D& cmd, std::size_t indexCount) {
    if (std::size_t(cmd.firstIndex) + cmd.indexCount > indexCount) return false;
    const auto vertexCount = std::uint32_t(list.vertices.size());
    for (std::uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i)
        if (list.indices[i] >= vertexCount) return false;
    return true;
}
} // namespace

GlOverlay::GlOverlay(bool gles)
    : program_(std::make_unique<GlProgram>("overlay", GlShaderSource::overlayVertex, GlShaderSource::overlayFragment, gles)) {
    const auto stride = GLsizei(sizeof(Vertex2D));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glBindVertexArray(0);
}

int GlOverlay::draw(const DrawList2D& list, int screenWidth, int screenHeight, GlResources& resources) {
    if (list.commands.empty() || list.indices.empty()) return 0;
    glBindVertexArray(arrays_.vao());
    const std::size_t vbytes = list.vertices.size() * sizeof(Vertex2D), ibytes = list.indices.size() * sizeof(std::uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, arrays_.vbo());
    if (vbytes > vboBytes_) {
        // Grows to at least double, so a slowly growing list seldom reallocates: from 1000 bytes,
        // a need of 1200 gives 2000, and a need of 5000 gives 5000.
        vboBytes_ = std::max(vbytes, vboBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vbytes), list.vertices.data());
    if (ibytes > iboBytes_) {
        iboBytes_ = std::max(ibytes, iboBytes_ * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(iboBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ibytes), list.indices.data());

    program_->use();
    program_->set("u_screenSize", Vec2(float(screenWidth), float(screenHeight)));
    program_->set("u_texture", 0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);

    int calls = 0;
    const std::size_t indexCount = list.indices.size();
    for (const DrawCommand2D& cmd : list.commands) {
        if (cmd.indexCount == 0) continue;
        if (!indicesInRange(list, cmd, indexCount)) {
            ++rejected_;
            continue;
        }
        if (cmd.clip) {
            // Pixel rectangle (top-left origin) to GL's bottom-left scissor box, snapped outwards.
            const float x0 = std::floor(cmd.clip->x), y0 = std::floor(cmd.clip->y);
            const float x1 = std::ceil(cmd.clip->x + cmd.clip->width), y1 = std::ceil(cmd.clip->y + cmd.clip->height);
            // Also keeps negative sizes away from glScissor, which rejects them as an error.
            if (x1 <= x0 || y1 <= y0) continue; // an empty clip shows nothing
            glEnable(GL_SCISSOR_TEST);
            // GL counts rows from the bottom. On a screen 600 high, a clip with y 10.4 and height
            // 20 spans rows 10 to 31, so the box starts at 569 and is 21 high.
            glScissor(GLint(x0), GLint(float(screenHeight) - y1), GLsizei(x1 - x0), GLsizei(y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // Additive drawing adds colour but keeps the alpha already in the target.
        if (cmd.blend == BlendMode2D::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, resources.texture(cmd.texture.get()));
        glDrawElements(GL_TRIANGLES, GLsizei(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::size_t(cmd.firstIndex) * sizeof(std::uint32_t)));
        ++calls;
    }
    // Scissoring would otherwise also limit later clears and blits.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    return calls;
}

} // namespace engine
