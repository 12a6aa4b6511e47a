/*
 * Gathers small meshes into one world-space vertex list and index list, so that many of them cost
 * a single draw call. A frame runs clear(), then begin() and its add() calls for each range, then
 * one upload(), then draw() per range. Ranges point into the shared lists, so they hold only until
 * the next clear(). Both static comparisons use the same key, which keeps the sort order and the
 * batching test in agreement.
 */
#include "engine/render/GlMeshBatch.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <tuple>

#include "engine/render/GlMeshLayout.h"
#include "engine/render/Material.h"

namespace engine {

namespace {

/// Everything of a material but its colour that the mesh shader reads, in a comparable form.
auto drawState(const Material& m) {
    // Tuples compare from left to right, so the queue decides first. The colour stays out because
    // add() folds it into the vertices.
    return std::make_tuple(m.renderQueue, int(m.shader), int(m.blend), m.texture.get(), m.doubleSided, m.receiveFog,
                           m.rimStrength, m.shininess, m.emission.r, m.emission.g, m.emission.b);
}

} // namespace

bool GlMeshBatch::drawAlike(const Material& a, const Material& b) { return drawState(a) == drawState(b); }

bool GlMeshBatch::drawsBefore(const Material& a, const Material& b) {
    const auto sa = drawState(a), sb = drawState(b);
    if (sa != sb) return sa < sb;
    // Materials that differ only in colour have equal keys; the id still keeps the meshes of each
    // one together.
    return a.id() < b.id();
}

GlMeshBatch::GlMeshBatch() {
    describeMeshVertexLayout();
    glBindVertexArray(0);
}

void GlMeshBatch::clear() {
    vertices_.clear();
    indices_.clear();
    ranges_.clear();
}

void GlMeshBatch::begin() { ranges_.push_back({std::uint32_t(indices_.size()), 0}); }

void GlMeshBatch::add(const Mesh& mesh, const Mat4& model, const Color& tint) {
    // A mesh counts its indices from its own first vertex, so they are shifted: with 100 vertices
    // already stored, index 2 becomes 102.
    const auto base = std::uint32_t(vertices_.size());
    // As the mesh shader does it: the normal by the inverse transpose, normalised per fragment.
    const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(model)));
    for (const MeshVertex& v : mesh.vertices()) {
        MeshVertex out = v;
        out.position = Vec3(model * Vec4(v.position, 1.0f));
        out.normal = normalMatrix * v.normal;
        out.color = Color(v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a);
        vertices_.push_back(out);
    }
    // A mirroring placement turns the triangles over: swap two corners so they face out again.
    const bool mirrored = glm::determinant(Mat3(model)) < 0.0f;
    const std::vector<std::uint32_t>& from = mesh.indices();
    // Leftover indices that make no whole triangle are dropped. A mirrored triangle 0, 1, 2 is
    // stored as 0, 2, 1.
    for (std::size_t i = 0; i + 2 < from.size(); i += 3) {
        indices_.push_back(base + from[i]);
        indices_.push_back(base + from[i + (mirrored ? 2 : 1)]);
        indices_.push_back(base + from[i + (mirrored ? 1 : 2)]);
    }
    // Needs an earlier begin(), since back() on an empty vector is undefined.
    ranges_.back().indexCount = std::uint32_t(indices_.size()) - ranges_.back().firstIndex;
}

void GlMeshBatch::upload() {
    if (indices_.empty()) return;
    // The vertex array remembers its index buffer, so binding it also selects the target of the
    // GL_ELEMENT_ARRAY_BUFFER calls below.
    glBindVertexArray(arrays_.vao());
    glBindBuffer(GL_ARRAY_BUFFER, arrays_.vbo());
    const std::size_t vbytes = vertices_.size() * sizeof(MeshVertex);
    const std::size_t ibytes = indices_.size() * sizeof(std::uint32_t);
    // Grown, never shrunk: a steady scene reuses its buffers frame after frame.
    if (vbytes > vboBytes_) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vbytes), nullptr, GL_STREAM_DRAW);
        vboBytes_ = vbytes;
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vbytes), vertices_.data());
    if (ibytes > iboBytes_) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ibytes), nullptr, GL_STREAM_DRAW);
        iboBytes_ = ibytes;
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ibytes), indices_.data());
    glBindVertexArray(0);
}

void GlMeshBatch::draw(const Range& range) const {
    if (range.indexCount == 0) return;
    glBindVertexArray(arrays_.vao());
    glDrawElements(GL_TRIANGLES, GLsizei(range.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(std::size_t(range.firstIndex) * sizeof(std::uint32_t)));
    glBindVertexArray(0);
}

} // namespace engine
