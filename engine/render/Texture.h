#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/FieldCodec.h"
#include "engine/render/Image.h"

namespace engine {

enum class TextureFilter { Linear, Nearest };

/// A 2D texture shared by reference (std::shared_ptr). It holds its pixels in CPU memory (so it can
/// be made and changed without a GPU, e.g. a glyph atlas that grows); the renderer uploads it on
/// first use and again after every change (`version()` tells). A texture read from a file lets the
/// renderer drop its CPU copy once uploaded (`releasePixels()`): the file can give them back. Render-target textures (a camera
/// drawing into a texture) have no CPU pixels: `image()` is empty and the renderer owns their content.
class Texture {
public:
    /// A texture from pixels.
    static std::shared_ptr<Texture> fromImage(Image image, TextureFilter filter = TextureFilter::Linear);
    /// A texture of an image file whose pixels are decoded on first use (`image()`): its size is
    /// read from the header now, so a texture nobody draws (every UI picture of a headless run)
    /// costs neither the decoding nor the memory. Throws std::runtime_error when the header cannot
    /// be read; pixels that fail to decode later leave the image empty (drawn white).
    static std::shared_ptr<Texture> fromFile(std::string path, TextureFilter filter = TextureFilter::Linear);
    /// A texture a camera renders into, of this size in pixels.
    static std::shared_ptr<Texture> renderTarget(int width, int height, bool depth16 = true);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFilter filter() const { return filter_; }
    bool isRenderTarget() const { return renderTarget_; }
    bool hasDepth() const { return depth_; }
    const Image& image() const;
    /// True while the pixels of a file texture are still undecoded.
    bool pixelsPending() const { return pixelsPending_; }
    /// A file texture's decoded pixels are dropped and will be decoded again at the next `image()`
    /// (the renderer calls this once they are on the GPU, where nothing else reads them). Pixels
    /// that came from `fromImage` or `update` are kept: no file could give them back.
    void releasePixels();
    /// Replaces the pixels (size may change); the renderer re-uploads before its next use.
    void update(Image image);
    std::uint64_t version() const { return version_; }
    /// Render targets: the renderer could not make this one on its GPU, so nothing is drawn into it
    /// (whoever shows it can show something else). Set by the renderer on its first try.
    bool targetFailed() const { return targetFailed_; }
    void markTargetFailed() { targetFailed_ = true; }

    /// Renderer-owned GPU state; opaque to everyone else. Released with the texture.
    std::shared_ptr<void> gpu;

private:
    // A file texture decodes into image_ at the first image(): decoding is a cache fill, not a change.
    mutable Image image_;
    mutable bool pixelsPending_ = false; ///< image_ is not decoded from file_ (yet, or again)
    std::string file_; ///< the file the pixels come from; empty once `update` replaced them
    int width_ = 0, height_ = 0;
    TextureFilter filter_ = TextureFilter::Linear;
    bool renderTarget_ = false;
    bool depth_ = false;
    bool targetFailed_ = false;
    std::uint64_t version_ = 1;
};

/// Textures are content too: fields of type std::shared_ptr<Texture> take the resource path of a
/// PNG ("UI/Marker" is assets/UI/Marker.png).
template <>
struct AssetKind<Texture> {
    static constexpr const char* name = "Texture";
};

} // namespace engine
