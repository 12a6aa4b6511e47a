/*
 * Owns off-screen frame buffers for one frame and copies the finished picture to the window, to
 * another frame buffer or into an Image. With multisampling there are two: a multisampled one and
 * a plain one that resolve copies the colour into; without it, the plain one also carries depth.
 * The order is ensureSize, drawing, resolve, then any of the copies. The copies test hasFrame_,
 * which resolve sets and destroy clears, so before a resolve they do nothing or return an empty
 * image.
 */
#include "engine/render/GlFrameTarget.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

// Limits the request to what the driver supports. A result of 0 or 1 means no multisampling, since
// the other methods test for more than one sample.
GlFrameTarget::GlFrameTarget(int samples) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::clamp(samples, 0, std::max(0, int(maxSamples)));
}

GlFrameTarget::~GlFrameTarget() { destroy(); }

// The GL delete calls ignore the name 0, so this also handles a target that is half built or was
// never sized. Zeroing the size makes the next ensureSize build everything again.
void GlFrameTarget::destroy() {
    const GLuint fbos[2] = {msaaFbo_, resolveFbo_};
    const GLuint rbs[3] = {msaaColor_, msaaDepth_, resolveDepth_};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(3, rbs);
    if (resolveColor_) glDeleteTextures(1, &resolveColor_);
    msaaFbo_ = msaaColor_ = msaaDepth_ = resolveFbo_ = resolveColor_ = resolveDepth_ = 0;
    width_ = height_ = 0;
    hasFrame_ = false;
}

void GlFrameTarget::ensureSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // An unchanged size keeps the buffers and the frame in them. Any other size discards the
    // frame, so present shows nothing new until the next resolve.
    if (width == width_ && height == height_) return;
    destroy();
    width_ = width;
    height_ = height;

    glGenTextures(1, &resolveColor_);
    glBindTexture(GL_TEXTURE_2D, resolveColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, which this texture does not have; sampling it
    // would then count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor_, 0);
    // Depth is attached here only when this buffer is itself the one drawn into. With
    // multisampling, depth lives in the other buffer and is never resolved.
    if (samples_ <= 1) {
        glGenRenderbuffers(1, &resolveDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, resolveDepth_);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The multisampled buffer is tried only if the plain one is complete. The status is then
    // replaced, so the single test below covers both.
    if (status == GL_FRAMEBUFFER_COMPLETE && samples_ > 1) {
        glGenRenderbuffers(1, &msaaColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &msaaDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &msaaFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // Cleaning up before the throw leaves the stored size at 0, so another call with the same
        // size tries again instead of returning early. The message uses the parameters because the
        // members are already reset.
        destroy();
        throw std::runtime_error("the frame buffer (" + std::to_string(width) + "x" + std::to_string(height) +
                                 ") cannot be made on this GPU (status " + std::to_string(status) +
                                 "); try a smaller window or anti-aliasing off");
    }
}

void GlFrameTarget::resolve() {
    if (samples_ > 1 && msaaFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        // Resolving multisampled colour requires source and destination areas of equal size, so
        // any scaling waits until present or blitTo.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Stays false when resolve is called before any buffer exists.
    hasFrame_ = resolveFbo_ != 0;
}

void GlFrameTarget::present(int windowWidth, int windowHeight) {
    if (!hasFrame_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const bool same = windowWidth == width_ && windowHeight == height_;
    // A window of another size, as during a resize, gets the picture stretched to fit, without
    // keeping its proportions; at equal size the pixels are copied exactly.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlFrameTarget::blitTo(unsigned framebuffer, int width, int height) const {
    if (!hasFrame_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image GlFrameTarget::read() const {
    if (!hasFrame_) return {};
    Image img(width_, height_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    // Four bytes per pixel make each row a multiple of 4, so this alignment adds no padding and
    // the rows sit as tightly as the swap below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom to top; images run top to bottom.
    const std::size_t row = std::size_t(width_) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows in pairs from the outside in. With height 5, y takes 0 and 1, and the middle row
    // 2 stays in place.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = img.pixels.data() + std::size_t(y) * row;
        std::uint8_t* b = img.pixels.data() + std::size_t(height_ - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // Byte 3 of each pixel is alpha; setting it to 255 makes the image opaque whatever blending
    // left in the frame.
    for (std::size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    return img;
}

} // namespace engine
