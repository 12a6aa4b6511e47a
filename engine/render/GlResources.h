#pragma once
#include <memory>

namespace engine {

class Mesh;
class Texture;

/// Tells GPU objects whether the GL context that made them still exists. The renderer marks it
/// dead when it lets go of the context; objects freed later (a mesh outliving the window) then skip
/// their GL deletes instead of calling into a context that is gone.
struct GlContextToken {
    bool alive = true;
};

/// GPU copies of meshes and textures, kept in their `gpu` slot and refreshed when their version
/// changes. Internal to the renderer; every call needs the context current.
class GlResources {
public:
    explicit GlResources(std::shared_ptr<GlContextToken> token);
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    struct MeshBinding {
        unsigned vao = 0;
        int indexCount = 0;
    };
    /// Uploads the mesh if it is new or changed since its last upload.
    MeshBinding mesh(Mesh& mesh);
    /// GL name of the texture, uploaded or refreshed as needed; a 1x1 white texture for null or empty.
    unsigned texture(Texture* texture);
    /// Framebuffer that renders into a render-target texture (made on first use).
    unsigned renderTarget(Texture& texture);
    unsigned whiteTexture() const { return white_; }

private:
    std::shared_ptr<GlContextToken> token_;
    unsigned white_ = 0;
};

} // namespace engine
