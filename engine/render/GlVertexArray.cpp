/*
 * Creates and deletes a vertex array and its two buffers as one unit.
 */
#include "engine/render/GlVertexArray.h"

#include <epoxy/gl.h>

namespace engine {

GlVertexArray::GlVertexArray() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // Bound before the buffers because the element buffer binding is recorded in it.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
}

GlVertexArray::~GlVertexArray() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
}

} // namespace engine
