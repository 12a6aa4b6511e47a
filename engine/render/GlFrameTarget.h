#pragma once
#include "engine/render/Image.h"

namespace engine {

/// The off-screen buffer the frame is composed in: multisampled colour and depth when anti-aliasing
/// is on, resolved into a plain colour texture that is shown on the window and read back for
/// screenshots. Internal to the renderer.
class GlFrameTarget {
public:
    explicit GlFrameTarget(int samples);
    ~GlFrameTarget();
    GlFrameTarget(const GlFrameTarget&) = delete;
    GlFrameTarget& operator=(const GlFrameTarget&) = delete;

    /// (Re)creates the buffers when the size changes; throws std::runtime_error when the GPU refuses.
    void ensureSize(int width, int height);
    /// Framebuffer to draw the frame into.
    unsigned drawFramebuffer() const { return samples_ > 1 ? msaaFbo_ : resolveFbo_; }
    /// Makes the resolved colour current (after all drawing of the frame).
    void resolve();
    /// Copies the resolved frame to the default framebuffer of the window.
    void present(int windowWidth, int windowHeight);
    /// Scales the resolved colour into `framebuffer` (filtered), covering `width` x `height`.
    void blitTo(unsigned framebuffer, int width, int height) const;
    /// Samples per pixel of the drawing buffer (0: no multisampling).
    int samples() const { return samples_ > 1 ? samples_ : 0; }
    /// The resolved frame, rows top to bottom, alpha forced to 255.
    Image read() const;
    int width() const { return width_; }
    int height() const { return height_; }
    bool hasFrame() const { return hasFrame_; }

private:
    void destroy();

    int samples_;
    int width_ = 0, height_ = 0;
    bool hasFrame_ = false;
    unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    unsigned resolveFbo_ = 0, resolveColor_ = 0, resolveDepth_ = 0;
};

} // namespace engine
