/*
 * Draws a 2D draw list in few GL calls by letting commands with different textures and clips share
 * a batch. build() copies the list's vertices, giving each copy the clip box and texture slot of
 * its command, and slotFor() decides whether a command joins the last batch or starts a new one.
 * draw() runs build(), streams the result into the vertex and index buffers and issues one call
 * per batch, in submission order.
 */
#include "engine/render/GlOverlay.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/GlProgram.h"
#include "engine/render/GlResources.h"
#include "engine/render/GlShaderSource.h"

namespace engine {

namespace {
// Guards the unchecked indexing in build(). The sum is formed in std::size_t so that two large
// 32-bit values do not wrap round where that type is wider, and the range is tested first because
// the loop reads list.indices.
bool indicesInRange(const DrawList2D& list, const DrawCommand2D& cmd, std::size_t indexCount) {
    if (std::size_t(cmd.firstIndex) + cmd.indexCount > indexCount) return false;
    const auto vertexCount = std::uint32_t(list.vertices.size());
    for (std::uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i)
        if (list.indices[i] >= vertexCount) return false;
    return true;
}

/// Far outside any screen: the box of a command without a clip.
constexpr float kNoClip = 1.0e9f;

/// The pixel box a command draws into, snapped outwards to whole pixels (what a scissor box of the
/// clip would cover); empty when the clip covers nothing.
Vec4 clipBox(const std::optional<PixelRect>& clip) {
    if (!clip) return {-kNoClip, -kNoClip, kNoClip, kNoClip};
    // Stored as left, top, right, bottom rather than as a size. A clip at x 10.4 with width 5 runs
    // from 10 to 16, since 15.4 is rounded up.
    return {std::floor(clip->x), std::floor(clip->y), std::ceil(clip->x + clip->width),
            std::ceil(clip->y + clip->height)};
}
} // namespace

GlOverlay::GlOverlay(bool gles)
    : program_(std::make_unique<GlProgram>("overlay", GlShaderSource::overlayVertex,
                                         GlShaderSource::overlayFragment(kTextureSlots).c_str(), gles)) {
    const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, GLsizei(sizeof(Vertex)), reinterpret_cast<void*>(offset));
    };
    // Locations and component counts must match the overlay vertex shader. As in any attribute
    // setup, the vertex array and array buffer bound at this moment are the ones recorded.
    attribute(0, 2, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, uv));
    attribute(2, 4, offsetof(Vertex, color));
    attribute(3, 4, offsetof(Vertex, clip));
    attribute(4, 1, offsetof(Vertex, slot));
    glBindVertexArray(0);
    // glUniform1i writes to the program in use, hence use() first. Sampler values stay with the
    // program, so tying slot n to texture unit n once is enough.
    program_->use();
    for (int slot = 0; slot < kTextureSlots; ++slot) {
        const std::string name = "u_texture" + std::to_string(slot);
        glUniform1i(glGetUniformLocation(program_->id(), name.c_str()), slot);
    }
}

// Looks only at the last batch, because joining an earlier one would draw the command beneath
// things submitted before it. Alpha commands with textures A, B, A get slots 0, 1, 0 in one batch;
// an additive command then opens a second batch, and a further alpha one a third. A full slot
// table also opens a new batch.
int GlOverlay::slotFor(unsigned texture, BlendMode2D blend) {
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        if (last.blend == blend) {
            const auto begin = last.textures.begin(), end = begin + last.textureCount;
            if (const auto found = std::find(begin, end, texture); found != end) return int(found - begin);
            if (last.textureCount < kTextureSlots) {
                last.textures[std::size_t(last.textureCount)] = texture;
                return last.textureCount++;
            }
        }
    }
    Batch next;
    next.blend = blend;
    // The batch starts at the current end of indices_, so this has to run before the command's own
    // indices are appended.
    next.firstIndex = std::uint32_t(indices_.size());
    next.textures[0] = texture;
    next.textureCount = 1;
    batches_.push_back(next);
    return 0;
}

void GlOverlay::build(const DrawList2D& list, GlResources& resources) {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    // Command numbers start at 0, so -1 marks a vertex not yet copied. copyOf_ needs no reset: an
    // entry is read only after the current command has claimed and written it.
    claimedBy_.assign(list.vertices.size(), -1);
    copyOf_.resize(list.vertices.size());
    const std::size_t indexCount = list.indices.size();
    for (std::size_t c = 0; c < list.commands.size(); ++c) {
        const DrawCommand2D& cmd = list.commands[c];
        if (cmd.indexCount == 0) continue;
        // One bad index drops the whole command; the others are still drawn. The rejection count
        // is not reset here, so it adds up over frames.
        if (!indicesInRange(list, cmd, indexCount)) {
            ++rejected_;
            continue;
        }
        const Vec4 clip = clipBox(cmd.clip);
        if (clip.z <= clip.x || clip.w <= clip.y) continue; // an empty clip shows nothing
        const float slot = float(slotFor(resources.texture(cmd.texture.get()), cmd.blend));
        for (std::uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i) {
            const std::uint32_t v = list.indices[i];
            // Each command copies the vertices it uses once, carrying its own slot and clip; a vertex
            // that several commands index (the list allows it) gets one copy per command.
            if (claimedBy_[v] != std::int64_t(c)) {
                const Vertex2D& in = list.vertices[v];
                claimedBy_[v] = std::int64_t(c);
                copyOf_[v] = std::uint32_t(vertices_.size());
                vertices_.push_back({in.position, in.uv, in.color, clip, slot});
            }
            indices_.push_back(copyOf_[v]);
        }
        // Measured from the start of the batch, so it covers every command that joined so far: two
        // quads in one batch give 6, then 12.
        batches_.back().indexCount = std::uint32_t(indices_.size()) - batches_.back().firstIndex;
    }
}

// Returns the number of draw calls issued, 0 when nothing is left to draw.
int GlOverlay::draw(const DrawList2D& list, int screenWidth, int screenHeight, GlResources& resources) {
    if (list.commands.empty() || list.indices.empty()) return 0;
    // Textures are resolved (and uploaded) before any is bound to a slot: an upload binds too.
    build(list, resources);
    if (indices_.empty()) return 0;
    // Must precede the index upload: the element buffer binding belongs to the vertex array, and
    // no separate bind of it follows.
    glBindVertexArray(arrays_.vao());
    const std::size_t vbytes = vertices_.size() * sizeof(Vertex), ibytes = indices_.size() * sizeof(std::uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, arrays_.vbo());
    if (vbytes > vboBytes_) {
        vboBytes_ = std::max(vbytes, vboBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vbytes), vertices_.data());
    if (ibytes > iboBytes_) {
        iboBytes_ = std::max(ibytes, iboBytes_ * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(iboBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ibytes), indices_.data());

    program_->use();
    program_->set("u_screenSize", Vec2(float(screenWidth), float(screenHeight)));
    // These settings remain in force after the method returns. With depth writes off, glClear
    // leaves the depth buffer untouched too, so later 3D drawing has to set its own state. The
    // scissor test is not needed because each vertex carries its clip box.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);

    int calls = 0;
    for (const Batch& batch : batches_) {
        if (batch.indexCount == 0) continue;
        // Colours have straight alpha, so both modes scale the source by it. Additive leaves the
        // target's alpha alone, while alpha blending accumulates coverage: 0.5 over 0.5 gives
        // 0.75.
        if (batch.blend == BlendMode2D::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (int slot = 0; slot < batch.textureCount; ++slot) {
            glActiveTexture(GLenum(GL_TEXTURE0 + slot));
            glBindTexture(GL_TEXTURE_2D, batch.textures[std::size_t(slot)]);
        }
        glDrawElements(GL_TRIANGLES, GLsizei(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::size_t(batch.firstIndex) * sizeof(std::uint32_t)));
        ++calls;
    }
    glActiveTexture(GL_TEXTURE0); // the rest of the renderer binds its textures on unit 0
    glBindVertexArray(0);
    return calls;
}

} // namespace engine
