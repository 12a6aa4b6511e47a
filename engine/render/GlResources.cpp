/*
 * Turns meshes and textures into GL objects on demand and hands back their names. An asset holds
 * its GL state in a type-erased slot, so that state lives as long as the slot's owners, and a
 * shared token tells the destructors whether GL deletes are still possible. Lookups accept only
 * state made under this object's token. Ordinary assets are uploaded again when their version
 * differs from the stored one, while render targets are remade when their size differs.
 */
#include "engine/render/GlResources.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/render/GlMeshLayout.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

struct GpuMesh {
    std::shared_ptr<GlContextToken> token;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    // Version of the mesh held in the buffers. It starts at 0, so a mesh reporting any other
    // version is uploaded on its first use.
    std::uint64_t version = 0;
    ~GpuMesh() {
        if (!token->alive) return;
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
};

struct GpuTexture {
    std::shared_ptr<GlContextToken> token;
    GLuint texture = 0, fbo = 0, depth = 0;
    int width = 0, height = 0;
    std::uint64_t version = 0;
    ~GpuTexture() {
        if (!token->alive) return;
        // Only render targets have these two; an uploaded texture leaves both at 0. A target
        // abandoned halfway through renderTarget() is also released here.
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (depth) glDeleteRenderbuffers(1, &depth);
        glDeleteTextures(1, &texture);
    }
};

// Acts on the texture currently bound to GL_TEXTURE_2D. The minifying filter must be one without
// mipmaps: only level 0 is ever filled, and GL's default filter would leave such a texture
// incomplete.
void setSampling(TextureFilter filter) {
    const GLint f = filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

/// The GPU state in a slot, if it was made by this context.
template <class T>
T* ownState(const std::shared_ptr<void>& slot, const std::shared_ptr<GlContextToken>& token) {
    // The cast is unchecked, so a mesh slot may hold only GpuMesh and a texture slot only
    // GpuTexture. State made under another token gives null, because its GL names mean nothing in
    // this context.
    auto* state = static_cast<T*>(slot.get());
    return state && state->token == token ? state : nullptr;
}

} // namespace

GlResources::GlResources(std::shared_ptr<GlContextToken> token) : token_(std::move(token)) {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    setSampling(TextureFilter::Nearest);
}

GlResources::~GlResources() {
    if (token_->alive) glDeleteTextures(1, &white_);
}

GlResources::MeshBinding GlResources::mesh(Mesh& mesh) {
    auto* gpu = ownState<GpuMesh>(mesh.gpu, token_);
    if (!gpu) {
        auto made = std::make_shared<GpuMesh>();
        made->token = token_;
        glGenVertexArrays(1, &made->vao);
        glGenBuffers(1, &made->vbo);
        glGenBuffers(1, &made->ibo);
        glBindVertexArray(made->vao);
        glBindBuffer(GL_ARRAY_BUFFER, made->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, made->ibo);
        describeMeshVertexLayout();
        // Unbinding the array first keeps a later element buffer binding from being recorded in
        // this mesh's array.
        glBindVertexArray(0);
        gpu = made.get();
        mesh.gpu = std::move(made);
    }
    if (gpu->version != mesh.version()) {
        // Binding the array also brings back its element buffer, which the index upload below
        // relies on; the array buffer is not part of that state and is bound separately.
        glBindVertexArray(gpu->vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices().size() * sizeof(MeshVertex)), mesh.vertices().data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices().size() * sizeof(std::uint32_t)), mesh.indices().data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(0);
        gpu->count = GLsizei(mesh.indices().size());
        // Recorded after the upload, so the next call with an unchanged mesh skips straight to the
        // return.
        gpu->version = mesh.version();
        mesh.releaseArrays(); // a remakeable mesh is drawn from this copy from now on
    }
    return {gpu->vao, int(gpu->count)};
}

unsigned GlResources::texture(Texture* texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return white_;
    auto* gpu = ownState<GpuTexture>(texture->gpu, token_);
    if (texture->isRenderTarget()) {
        try {
            renderTarget(*texture); // made on first use, remade after a size change
        } catch (const std::runtime_error&) {
            return white_; // the camera drawing into it reports the failure
        }
        // Read from the slot again, since renderTarget() may have replaced the state that `gpu`
        // pointed to.
        return static_cast<GpuTexture*>(texture->gpu.get())->texture;
    }
    // Up to date on the GPU: the CPU pixels are not looked at (a file texture's were dropped).
    if (gpu && gpu->version == texture->version()) return gpu->texture;
    // Reached only when an upload is due. Without pixels the white texture is used, even if the
    // slot still holds an older copy.
    if (texture->image().empty()) return white_;
    if (!gpu) {
        auto made = std::make_shared<GpuTexture>();
        made->token = token_;
        glGenTextures(1, &made->texture);
        gpu = made.get();
        texture->gpu = std::move(made);
    }
    const Image& img = texture->image();
    glBindTexture(GL_TEXTURE_2D, gpu->texture);
    // RGBA8 rows are always a multiple of 4 bytes (3 pixels take 12), so this matches tightly
    // packed pixels whatever alignment was set before.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Row 0 of the image (its top) lands at v = 0: uv (0, 0) is the top-left corner everywhere.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    setSampling(texture->filter());
    gpu->width = img.width;
    gpu->height = img.height;
    gpu->version = texture->version();
    texture->releasePixels();
    return gpu->texture;
}

unsigned GlResources::renderTarget(Texture& texture) {
    auto* gpu = ownState<GpuTexture>(texture.gpu, token_);
    // GL needs a non-zero size for a complete attachment, so a 0x64 texture gets a 1x64 target.
    const int w = std::max(1, texture.width()), h = std::max(1, texture.height());
    // Size alone decides reuse; a changed filter or depth setting takes effect only when the
    // target is next made. This path leaves the framebuffer binding untouched.
    if (gpu && gpu->width == w && gpu->height == h) return gpu->fbo;
    auto made = std::make_shared<GpuTexture>();
    made->token = token_;
    made->width = w;
    made->height = h;
    glGenTextures(1, &made->texture);
    glBindTexture(GL_TEXTURE_2D, made->texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    setSampling(texture.filter());
    glGenFramebuffers(1, &made->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, made->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, made->texture, 0);
    if (texture.hasDepth()) {
        glGenRenderbuffers(1, &made->depth);
        glBindRenderbuffer(GL_RENDERBUFFER, made->depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, made->depth);
    }
    // The check looks at the bound framebuffer, so it comes before the unbind. After making a
    // target, framebuffer 0 is bound and the caller has to bind the returned one to draw into it.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // The slot has not been touched yet: it keeps its earlier state, and `made` frees the new
        // GL objects as the exception leaves.
        texture.markTargetFailed();
        throw std::runtime_error("render target " + std::to_string(w) + "x" + std::to_string(h) +
                                 " cannot be made on this GPU (framebuffer status " + std::to_string(status) + ")");
    }
    const GLuint fbo = made->fbo;
    texture.gpu = std::move(made);
    return fbo;
}

} // namespace engine
