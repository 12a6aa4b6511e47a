#pragma once

namespace engine {

/// A vertex array with the vertex buffer and index buffer it draws from, made together and deleted
/// together. The batches that stream their geometry every frame each own one. Internal to the
/// renderer; needs a current GL context for its whole life.
class GlVertexArray {
public:
    /// Makes the three objects and leaves them bound (the array, its array buffer and its element
    /// buffer, which the array records), so the caller describes its vertex layout next.
    GlVertexArray();
    ~GlVertexArray();
    GlVertexArray(const GlVertexArray&) = delete;
    GlVertexArray& operator=(const GlVertexArray&) = delete;

    unsigned vao() const { return vao_; }
    unsigned vbo() const { return vbo_; }
    unsigned ibo() const { return ibo_; }

private:
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
};

} // namespace engine
