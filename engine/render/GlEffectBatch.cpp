/*
 * Turns the shadows, particles, lines and sprites a camera can see into textured quads in one CPU
 * vertex array, and records runs of quads that share a texture and draw state. A pass starts with
 * build() or buildWarmUp(), which empty the previous contents and sort the runs into three lists:
 * shadows, transparent and overlays. arrange() may then reorder the quads to match the drawing
 * order, upload() copies them to the GPU, and draw() issues one run through an index buffer that
 * ensureIndices() grows on demand. Runs address quads by number, four vertices each, so whatever
 * adds vertices must add them in fours.
 */
#include "engine/render/GlEffectBatch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/GlResources.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
// Shape ids understood by the effect fragment shader.
constexpr float kShapePlain = 0, kShapeSoftDot = 1, kShapeRing = 2, kShapeBand = 3, kShapeShadow = 4, kShapeDisc = 5;
// The alpha here is only a placeholder: build() replaces it with the opacity of each shadow's
// placement.
const Color kShadowColor(0.05f, 0.07f, 0.16f, 1.0f);
constexpr float kShadowLift = 0.02f; // above the ground, with a polygon offset, against z-fighting

// The range test comes before the shift because shifting a 32-bit value by a negative amount or by
// 32 and more is undefined. The cast to unsigned lets a mask of -1 count as all bits set. With
// mask 5 (binary 101) layers 0 and 2 pass and layer 1 does not.
bool visibleTo(const Component& c, int mask) {
    const int layer = c.gameObject().layer();
    return layer >= 0 && layer < 32 && ((unsigned(mask) >> layer) & 1u);
}
} // namespace

// The attribute calls record into whichever vertex array and array buffer are bound, so arrays_
// must have left its own pair bound when it was made. Locations 0 to 3 have to agree with the
// inputs of the effect vertex shader.
GlEffectBatch::GlEffectBatch() {
    const auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, shape)));
    glBindVertexArray(0);
}

// Corners go round the quad starting at uv (0,0), then (1,0), (1,1) and (0,1). The index pattern
// in ensureIndices() splits along a-c and depends on this order.
void GlEffectBatch::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color, const Vec2& shape) {
    vertices_.push_back({a, {0, 0}, color, shape});
    vertices_.push_back({b, {1, 0}, color, shape});
    vertices_.push_back({c, {1, 1}, color, shape});
    vertices_.push_back({d, {0, 1}, color, shape});
}

// Opens a run at the next free quad; endDraw() on the same list must follow before another run is
// opened, since the length is worked out from how far vertices_ has grown. Opaque is turned into
// Alpha, so the recorded blend mode is never Opaque.
void GlEffectBatch::beginDraw(std::vector<Draw>& list, Texture* texture, BlendMode blend, bool depthTest, bool fog,
                              float distance) {
    Draw d;
    d.firstQuad = std::uint32_t(vertices_.size() / 4);
    d.texture = texture;
    d.blend = blend == BlendMode::Opaque ? BlendMode::Alpha : blend;
    d.depthTest = depthTest;
    d.fog = fog;
    d.distance = distance;
    list.push_back(d);
}

// A run that gained no quads is removed again, so callers can open one before knowing whether
// anything will be visible.
void GlEffectBatch::endDraw(std::vector<Draw>& list) {
    Draw& d = list.back();
    d.quadCount = std::uint32_t(vertices_.size() / 4) - d.firstQuad;
    if (d.quadCount == 0) list.pop_back();
}

void GlEffectBatch::buildWarmUp() {
    vertices_.clear();
    shadows_.clear();
    transparent_.clear();
    overlays_.clear();
    particles_ = 0;
    // A quad in the middle of clip space, for the identity view-projection the warm-up draws with.
    const auto add = [this](std::vector<Draw>& list, BlendMode blend, bool depthTest, float shape) {
        beginDraw(list, nullptr, blend, depthTest, true, 0);
        quad({-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}, Color::white(), {shape, 0.5f});
        endDraw(list);
    };
    // Shadows and overlays draw in these states too (a polygon offset is no part of a variant).
    for (BlendMode blend : {BlendMode::Alpha, BlendMode::Additive})
        for (bool depthTest : {true, false}) add(transparent_, blend, depthTest, kShapeSoftDot);
}

// Runs are appended in registry order within each list; putting the transparent ones back to front
// is left to the caller, who has `distance` for it.
void GlEffectBatch::build(const RenderRegistry& registry, const RenderSettings& settings, const CameraView& view) {
    vertices_.clear();
    shadows_.clear();
    transparent_.clear();
    overlays_.clear();
    particles_ = 0;

    // Blob shadows: one run, drawn right after the opaque pass.
    beginDraw(shadows_, nullptr, BlendMode::Alpha, true, true, 0);
    for (const BlobShadow* s : registry.shadows) {
        if (!visibleTo(*s, view.cullingMask)) continue;
        const BlobShadow::Placement p = s->placement(settings.groundHeightAt);
        // Also keeps the run free of quads with no area or practically no opacity.
        if (p.opacity <= 0.001f || p.radius <= 0) continue;
        const Vec3 c = p.center + Vec3(0, kShadowLift, 0);
        const float r = p.radius;
        Color color = kShadowColor;
        color.a = p.opacity;
        quad(c + Vec3(-r, 0, r), c + Vec3(r, 0, r), c + Vec3(r, 0, -r), c + Vec3(-r, 0, -r), color,
             {kShapeShadow, std::clamp(s->softness, 0.0f, 1.0f)});
    }
    endDraw(shadows_);

    for (const ParticleSystem* ps : registry.particles) {
        if (ps->particleCount() == 0 || !visibleTo(*ps, view.cullingMask)) continue;
        const Material* m = ps->material.get();
        Texture* tex = m ? m->texture.get() : nullptr;
        const Color tint = m ? m->color() : Color::white();
        const Transform& t = ps->transform();
        // World-space particles already hold world positions, so the matrix is the identity and
        // the object's scale is ignored. Otherwise positions go through the full matrix, while the
        // size takes only the largest axis scale, which keeps the quads square: a scale of (1, 3,
        // 2) makes each particle 3 times as large.
        const Mat4 toWorld = ps->worldSpace ? Mat4(1.0f) : t.localToWorldMatrix();
        const Vec3 scale = glm::abs(t.lossyScale());
        const float localScale = ps->worldSpace ? 1.0f : std::max({scale.x, scale.y, scale.z});
        // The whole system is one run with one distance, measured to its object rather than to
        // single particles. Its quads stay in the order of particles().
        beginDraw(transparent_, tex, m ? m->blend : BlendMode::Alpha, true, m ? m->receiveFog : true,
                  glm::distance(view.position, t.position()));
        const float shape = tex ? kShapePlain : kShapeSoftDot;
        for (const Particle& p : ps->particles()) {
            const Vec3 center = Vec3(toWorld * Vec4(p.position, 1.0f));
            const float half = 0.5f * ps->currentSize(p) * localScale;
            if (half <= 0) continue;
            Color c = ps->currentColor(p);
            c = Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
            const float a = radians(p.rotation), cs = std::cos(a), sn = std::sin(a);
            // Rotates the camera's right and up axes within the view plane, so the quad keeps
            // facing the camera. At 90 degrees cs is 0 and sn is 1: r becomes up and u becomes
            // minus right, a quarter turn.
            const Vec3 r = (view.right * cs + view.up * sn) * half, u = (view.up * cs - view.right * sn) * half;
            quad(center - r + u, center + r + u, center + r - u, center - r - u, c, {shape, 0});
            ++particles_;
        }
        endDraw(transparent_);
    }

    for (const LineRenderer* line : registry.lines) {
        // At least two points are needed for a segment, and this also keeps the divisions by n - 1
        // below from dividing by zero.
        if (line->positionCount() < 2 || !visibleTo(*line, view.cullingMask)) continue;
        const Material* m = line->material.get();
        Texture* tex = m ? m->texture.get() : nullptr;
        const Color tint = m ? m->color() : Color::white();
        const int n = line->positionCount();
        const Vec3 first = line->worldPosition(0), last = line->worldPosition(n - 1);
        // The sorting distance is taken to the midpoint between the two end points, whatever the
        // points between them do.
        beginDraw(transparent_, tex, m ? m->blend : BlendMode::Alpha, true, m ? m->receiveFog : true,
                  glm::distance(view.position, (first + last) * 0.5f));
        for (int i = 0; i + 1 < n; ++i) {
            const Vec3 p0 = line->worldPosition(i), p1 = line->worldPosition(i + 1);
            const Vec3 along = p1 - p0;
            // A segment of almost no length has no direction, and normalising its zero cross
            // product would give invalid coordinates.
            if (glm::length2(along) < 1e-12f) continue;
            // The ribbon's width axis is perpendicular to the segment and to the view direction.
            Vec3 side = glm::cross(along, view.position - (p0 + p1) * 0.5f);
            // A segment pointing straight at the camera is parallel to the view direction, so the
            // cross product vanishes; the camera's up axis stands in to give a usable width
            // direction.
            if (glm::length2(side) < 1e-12f) side = glm::cross(along, view.up);
            side = glm::normalize(side);
            // Width, colour and the u coordinate advance by point number, not by length. With 3
            // points the segments cover 0 to 0.5 and 0.5 to 1, even if one is much longer than the
            // other.
            const float t0 = float(i) / float(n - 1), t1 = float(i + 1) / float(n - 1);
            const float w0 = 0.5f * lerp(line->startWidth, line->endWidth, t0), w1 = 0.5f * lerp(line->startWidth, line->endWidth, t1);
            const Color c0 = lerp(line->startColor, line->endColor, t0), c1 = lerp(line->startColor, line->endColor, t1);
            const Vec2 shape(tex ? kShapePlain : kShapeBand, 0);
            auto tinted = [&](const Color& c) { return Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a); };
            vertices_.push_back({p0 + side * w0, {t0, 0}, tinted(c0), shape});
            vertices_.push_back({p1 + side * w1, {t1, 0}, tinted(c1), shape});
            vertices_.push_back({p1 - side * w1, {t1, 1}, tinted(c1), shape});
            vertices_.push_back({p0 - side * w0, {t0, 1}, tinted(c0), shape});
        }
        endDraw(transparent_);
    }

    for (const SpriteRenderer* s : registry.sprites) {
        if (!visibleTo(*s, view.cullingMask) || s->color.a <= 0) continue;
        const Transform& t = s->transform();
        const Vec3 center = t.position();
        const Vec3 scale = glm::abs(t.lossyScale());
        Vec3 r, u;
        // Camera-facing sprites span the view's right and up axes and ignore the object's
        // rotation. The others lie in the plane of the object's right and forward axes, so their
        // height is scaled by z instead of y.
        if (s->facing == SpriteFacing::Camera) {
            r = view.right * (0.5f * s->size.x * scale.x);
            u = view.up * (0.5f * s->size.y * scale.y);
        } else {
            r = t.right() * (0.5f * s->size.x * scale.x);
            u = t.forward() * (0.5f * s->size.y * scale.z);
        }
        Texture* tex = s->texture.get();
        Vec2 shape(kShapePlain, 0);
        // The procedural shapes apply only without a texture; a textured sprite is drawn plain
        // whatever its shape says.
        if (!tex && s->shape == SpriteShape::Disc) shape = {kShapeDisc, 0};
        if (!tex && s->shape == SpriteShape::Ring) shape = {kShapeRing, s->ringWidth};
        // Each sprite is a run of its own so that it can be sorted singly; neighbours in the same
        // state can be joined later through continues().
        beginDraw(s->alwaysOnTop ? overlays_ : transparent_, tex, s->blend, !s->alwaysOnTop, false,
                  glm::distance(view.position, center));
        quad(center - r + u, center + r + u, center + r - u, center - r - u, s->color, shape);
        endDraw(s->alwaysOnTop ? overlays_ : transparent_);
    }
}

// The indices depend only on the quad number, so the buffer is rewritten only when more quads are
// needed than ever before. Capacity doubles from 256: 600 quads give 1024, that is 6144 indices.
void GlEffectBatch::ensureIndices(std::size_t quads) {
    if (quads <= indexQuads_) return;
    std::size_t capacity = std::max<std::size_t>(256, indexQuads_);
    while (capacity < quads) capacity *= 2;
    std::vector<std::uint32_t> indices(capacity * 6);
    for (std::uint32_t q = 0; q < capacity; ++q) {
        const std::uint32_t v = q * 4;
        // Two triangles per quad; quad 1 starts at vertex 4 and gives 4, 5, 6 and 4, 6, 7.
        const std::uint32_t pattern[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
        std::copy(pattern, pattern + 6, indices.begin() + std::ptrdiff_t(q) * 6);
    }
    // The element buffer binding is stored in the vertex array, so binding it here is what lets
    // draw() bind the vertex array alone.
    glBindVertexArray(arrays_.vao());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, arrays_.ibo());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    indexQuads_ = capacity;
}

// Only the vertices and each run's firstQuad change; the lists keep their order, so indices into
// transparent() stay valid. With 3 shadow quads, run 0 of 2 quads and run 1 of 4, the order {1, 0}
// puts run 1 at quad 3 and run 0 at quad 7. An index left out would lose its vertices while its
// run still pointed at the old place.
void GlEffectBatch::arrange(const std::vector<std::size_t>& transparentOrder) {
    arranged_.clear();
    arranged_.reserve(vertices_.size());
    const auto move = [this](Draw& d) {
        const auto first = std::uint32_t(arranged_.size() / 4);
        const auto from = vertices_.begin() + std::ptrdiff_t(d.firstQuad) * 4;
        arranged_.insert(arranged_.end(), from, from + std::ptrdiff_t(d.quadCount) * 4);
        d.firstQuad = first;
    };
    for (Draw& d : shadows_) move(d);
    for (std::size_t i : transparentOrder) move(transparent_[i]);
    for (Draw& d : overlays_) move(d);
    // Swapping instead of copying lets both arrays keep their capacity for the next frame.
    vertices_.swap(arranged_);
}

// Distance is not compared, as it affects sorting only. A run at quad 3 with 4 quads is continued
// by one at quad 7 in the same state.
bool GlEffectBatch::continues(const Draw& d, const Draw& next) {
    return next.firstQuad == d.firstQuad + d.quadCount && next.texture == d.texture && next.blend == d.blend &&
           next.depthTest == d.depthTest && next.fog == d.fog;
}

void GlEffectBatch::upload() {
    if (vertices_.empty()) return;
    ensureIndices(vertices_.size() / 4);
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    glBindBuffer(GL_ARRAY_BUFFER, arrays_.vbo());
    // Grow in steps and rewrite in place: no reallocation of the buffer in a steady scene.
    if (bytes > vboBytes_) {
        // New storage is at least double the old, so slow growth does not reallocate each time.
        // The buffer object stays the same, which keeps the attribute pointers set in the
        // constructor valid.
        vboBytes_ = std::max(bytes, vboBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());
}

// Reads only the range and the texture: the caller must have applied the run's blend, depth and
// fog settings. The offset is in bytes, so firstQuad 10 starts at index 60, byte 240.
void GlEffectBatch::draw(const Draw& d, GlResources& resources) const {
    if (d.quadCount == 0) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resources.texture(d.texture));
    glBindVertexArray(arrays_.vao());
    glDrawElements(GL_TRIANGLES, GLsizei(d.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(std::size_t(d.firstQuad) * 6 * sizeof(std::uint32_t)));
    glBindVertexArray(0);
}

} // namespace engine
