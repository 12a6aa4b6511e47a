/*
 * Fills a mesh's arrays on demand, frees and refills them, and keeps bounds, counts and version in
 * step. Reads go through made(), which runs a pending maker first, so any accessor may trigger
 * generation. Edits end in markChanged(), which only bumps the version and marks the bounds stale;
 * refreshBounds() does the walk when a bound is next asked for.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

const Mesh& Mesh::made() const {
    if (make_) {
        // Taken out first: the maker fills the arrays through the same accessors.
        const std::function<void(Mesh&)> make = std::move(make_);
        // Must be empty before the maker runs: the maker's own editVertices() calls come back into
        // made() and would otherwise start again.
        make_ = nullptr;
        // Making the arrays on first use (or again) is no change of the mesh: the version stays.
        const std::uint64_t version = version_;
        make(const_cast<Mesh&>(*this));
        // Undoes the bumps of any markChanged() call inside the maker.
        const_cast<Mesh&>(*this).version_ = version;
        if (!released_) boundsStale_ = true; // remade as released: same arrays, same bounds
        released_ = false;
    }
    return *this;
}

std::shared_ptr<Mesh> Mesh::remakeable(std::function<void(Mesh&)> make, bool releaseAfterUpload) {
    // Copies `make` for the first fill; the next line moves the original into `remake_`, so the
    // order matters.
    auto mesh = std::make_shared<Mesh>(make);
    mesh->remake_ = std::move(make);
    mesh->releaseAfterUpload_ = releaseAfterUpload;
    return mesh;
}

void Mesh::releaseArrays() {
    if (!releaseAfterUpload_ || released_) return;
    // Also runs a maker still pending, so the counts saved below are those of the real arrays.
    refreshBounds(); // kept, so culling needs no arrays
    releasedVertices_ = vertices_.size();
    releasedIndices_ = indices_.size();
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<MeshVertex>().swap(vertices_);
    std::vector<std::uint32_t>().swap(indices_);
    make_ = remake_;
    released_ = true;
}

void Mesh::remake() {
    if (!remake_) return;
    std::vector<MeshVertex>().swap(vertices_);
    std::vector<std::uint32_t>().swap(indices_);
    make_ = remake_;
    // Makes the counts and bounds come from the new arrays instead of the values saved at release.
    released_ = false;
    markChanged();
}

void Mesh::markChanged() {
    ++version_;
    boundsStale_ = true;
}

void Mesh::refreshBounds() const {
    if (released_ && !boundsStale_) return; // known from before the release
    made();
    // Tested after made(), since filling the arrays can itself mark the bounds stale.
    if (!boundsStale_) return;
    boundsStale_ = false;
    if (vertices_.empty()) {
        boundsMin_ = boundsMax_ = Vec3(0);
        boundsRadius_ = 0;
        return;
    }
    boundsMin_ = boundsMax_ = vertices_.front().position;
    for (const MeshVertex& v : vertices_) {
        boundsMin_ = glm::min(boundsMin_, v.position);
        boundsMax_ = glm::max(boundsMax_, v.position);
    }
    // The sphere is centred on the box, so its radius needs a second pass. A unit cube gives
    // sqrt(0.75), about 0.87.
    const Vec3 center = (boundsMin_ + boundsMax_) * 0.5f;
    float r2 = 0;
    for (const MeshVertex& v : vertices_) r2 = std::max(r2, glm::length2(v.position - center));
    boundsRadius_ = std::sqrt(r2);
}

void Mesh::makeFlatShaded() {
    made();
    std::vector<MeshVertex> flat;
    flat.reserve(indices_.size());
    // A quad of 4 vertices and 6 indices becomes 6 vertices indexed 0 to 5; leftover indices short
    // of a triangle are dropped.
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        MeshVertex a = vertices_[indices_[i]], b = vertices_[indices_[i + 1]], c = vertices_[indices_[i + 2]];
        Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        const float len = glm::length(n);
        // Degenerate triangles keep their smooth normal rather than getting a NaN one.
        if (len > 1e-12f) a.normal = b.normal = c.normal = n / len;
        flat.push_back(a);
        flat.push_back(b);
        flat.push_back(c);
    }
    vertices_ = std::move(flat);
    indices_.resize(vertices_.size());
    for (std::size_t i = 0; i < indices_.size(); ++i) indices_[i] = std::uint32_t(i);
    markChanged();
}

void Mesh::tint(const Color& t) {
    for (MeshVertex& v : editVertices()) v.color = Color(v.color.r * t.r, v.color.g * t.g, v.color.b * t.b, v.color.a * t.a);
    markChanged();
}

void Mesh::append(const Mesh& other, const Mat4& transform) {
    made();
    const auto base = std::uint32_t(vertices_.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // halves a normal's x before it is normalised.
    const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(transform)));
    // A mirroring transform turns clockwise triangles anticlockwise: swap two corners to keep the rule.
    const bool mirrored = glm::determinant(Mat3(transform)) < 0;
    for (MeshVertex v : other.vertices()) {
        v.position = Vec3(transform * Vec4(v.position, 1));
        const Vec3 n = normalMatrix * v.normal;
        const float len = glm::length(n);
        v.normal = len > 1e-12f ? n / len : v.normal;
        vertices_.push_back(v);
    }
    const std::vector<std::uint32_t>& from = other.indices();
    for (std::size_t i = 0; i + 2 < from.size(); i += 3) {
        indices_.push_back(base + from[i]);
        // With base 4, triangle 0, 1, 2 becomes 4, 5, 6, or 4, 6, 5 when mirrored.
        indices_.push_back(base + from[i + (mirrored ? 2 : 1)]);
        indices_.push_back(base + from[i + (mirrored ? 1 : 2)]);
    }
    markChanged();
}

} // namespace engine
