/*
 * Renders a World's cameras, then a 2D overlay, into an off-screen frame that `present` shows
 * afterwards. `configureTargets` picks the targets and ends by warming up the shaders;
 * `renderFrame` then runs the cameras in order, and `renderCamera` takes one through clear, opaque
 * meshes, shadows, blended meshes mixed with effects, and effect overlays. Meshes pass from the
 * registry through culling into sorted lists, which are drawn singly or in batches. The methods
 * share GL state and two caches, the bound material and a per-camera stamp on the programs, so a
 * method that changes state behind them has to reset it. GL calls start in the constructor, which
 * needs a current context.
 */
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlShaderSource.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

bool contextIsGles() { return !epoxy_is_desktop_gl(); }

std::string describeContext() {
    auto str = [](GLenum e) {
        const auto* s = reinterpret_cast<const char*>(glGetString(e));
        // glGetString returns null when the query fails, and a std::string must not be built from
        // null.
        return std::string(s ? s : "?");
    };
    return str(GL_VERSION) + " | " + str(GL_RENDERER);
}

/// Frustum planes (inward normals) of a view-projection matrix in GL clip space.
struct Frustum {
    // Order: left, right, bottom, top, near, far. GL keeps a point when -w <= x, y, z <= w, so w +
    // x >= 0 is the left plane, which is row 3 plus row 0. glm stores columns, hence `row` gathers
    // one element from each.
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        // Dividing by the normal's length turns the plane equation into a distance in world units,
        // which `sphereVisible` needs to compare it with a radius.
        for (Vec4& p : planes) p /= glm::length(Vec3(p));
    }
    // A sphere is rejected when it lies wholly behind one plane: a centre 2 units outside is
    // culled with radius 1.5 and kept with radius 2.5. The test is conservative, since a sphere
    // near a corner may pass although it is off screen.
    bool sphereVisible(const Vec3& c, float r) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

// The columns of the matrix are the scaled axes, so scales of 1, 3 and 2 give 3. Taking the
// largest keeps a bounding sphere big enough under uneven scaling.
float maxAxisScale(const Mat4& m) {
    return std::sqrt(std::max({glm::length2(Vec3(m[0])), glm::length2(Vec3(m[1])), glm::length2(Vec3(m[2]))}));
}

// Packs mode (0 off, 1 linear, 2 exponential, 3 for the remaining mode), start, end and density.
// The end is held beyond the start so the range has a width: start 50 with end 20 becomes 50 to
// 50.001. A negative density becomes 0.
Vec4 fogParams(const RenderSettings& s) {
    if (!s.fog) return {0, 0, 0, 0};
    const float mode = s.fogMode == FogMode::Linear ? 1.0f : s.fogMode == FogMode::Exponential ? 2.0f : 3.0f;
    return {mode, s.fogStart, std::max(s.fogEnd, s.fogStart + 1e-3f), std::max(0.0f, s.fogDensity)};
}

Vec3 rgbTimes(const Color& c, float k) { return Vec3(c.r, c.g, c.b) * k; }

/// GL renderers that rasterise on the CPU: anti-aliasing there costs CPU time the game needs.
bool isSoftwareRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "Basic Render"})
        if (renderer.find(software) != std::string::npos) return true;
    return false;
}

} // namespace

GlRenderer::GlRenderer(World& world, const RenderDef& def, std::shared_ptr<GlContextToken> token)
    : world_(world), registry_(world.services().get<RenderRegistry>()), settings_(world.services().get<RenderSettings>()),
      gles_(contextIsGles()), description_(describeContext()), resources_(std::move(token)),
      meshProgram_("mesh", GlShaderSource::meshVertex, GlShaderSource::meshFragment, gles_),
      skyProgram_("sky", GlShaderSource::skyVertex, GlShaderSource::skyFragment, gles_),
      effectProgram_("effect", GlShaderSource::effectVertex, GlShaderSource::effectFragment, gles_), overlay_(gles_),
      software_(isSoftwareRenderer()) {
    // The core profile refuses to draw without a vertex array bound, even when no attributes are
    // read. `drawSky` binds this one.
    glGenVertexArrays(1, &emptyVao_);
    // Runs in the body because it ends in `warmUp`, which draws with the programs, resources and
    // overlay initialised above, and because automatic multisampling depends on `software_`.
    configureTargets(def.msaaSamples, def.renderScale);
    overlayList_.vertices.reserve(4096);
    overlayList_.indices.reserve(6144);
}

GlRenderer::~GlRenderer() { glDeleteVertexArrays(1, &emptyVao_); }

// Replaces the render targets. Automatic sampling means 0 samples on a CPU renderer and 4
// elsewhere, and negative counts become 0. The scale is held to 0.25..1, so 0.1 becomes 0.25, and
// NaN or infinity becomes 1.
void GlRenderer::configureTargets(int samples, float scale) {
    const int wanted = samples == RenderDef::kAutoMsaa ? (software_ ? 0 : 4) : std::max(0, samples);
    const float wantedScale = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
    const bool scaled = wantedScale < 1.0f;
    // Multisampling belongs to whichever target the 3D view is drawn in.
    frame_ = std::make_unique<GlFrameTarget>(scaled ? 0 : wanted);
    // `scene_` exists only when the 3D view is drawn below full size; elsewhere a null `scene_`
    // means that the view goes straight into `frame_`. With 4 samples and scale 0.5, `scene_` is
    // asked for 4 samples and `frame_` for 0.
    scene_ = scaled ? std::make_unique<GlFrameTarget>(wanted) : nullptr;
    samples_ = (scaled ? *scene_ : *frame_).samples();
    scale_ = wantedScale;
    warmUp();
}

void GlRenderer::warmUp() {
    // One tiny draw with every program in every state a frame uses, into targets of the frame's
    // formats: drivers (llvmpipe above all) compile a shader variant per program and state at its
    // first draw, which would otherwise all land in the first frame of the game.
    constexpr int kSize = 8;
    // Collects the counts of the warm-up draws so that they reach no caller's statistics.
    RenderStats ignored;
    GlFrameTarget& composed = *frame_;
    composed.ensureSize(kSize, kSize);
    GlFrameTarget& view = scene_ ? *scene_ : composed;
    if (scene_) view.ensureSize(kSize, kSize);
    glBindFramebuffer(GL_FRAMEBUFFER, view.drawFramebuffer());
    glViewport(0, 0, kSize, kSize);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The fresh stamp differs from the ones the programs hold, so `setSceneUniforms` uploads its
    // values instead of skipping them.
    CameraFrame frame{Mat4(1.0f), Mat4(1.0f), Vec3(0.0f), false, ++cameraStamp_};
    glFrontFace(GL_CW);
    Material sky;
    sky.shader = ShaderKind::Sky;
    drawSky(sky, frame, ignored);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    Mesh triangle;
    triangle.editVertices() = {{{-0.5f, -0.5f, 0.5f}, {0, 0, -1}, {0, 0}, Color::white()},
                               {{0.0f, 0.5f, 0.5f}, {0, 0, -1}, {0, 1}, Color::white()},
                               {{0.5f, -0.5f, 0.5f}, {0, 0, -1}, {1, 0}, Color::white()}};
    triangle.editIndices() = {0, 1, 2};
    triangle.markChanged();
    meshProgram_.use();
    setSceneUniforms(meshProgram_, frame);
    // Variants differ by blending and depth writes (culling is no part of them).
    for (BlendMode blend : {BlendMode::Opaque, BlendMode::Alpha, BlendMode::Additive}) {
        Material m;
        m.blend = blend;
        // Each pass makes a new `m`, quite possibly at the address of the last one. The cache
        // compares addresses, so without this reset the next blend mode could be taken for already
        // applied.
        boundMaterial_ = nullptr;
        drawMeshItem({nullptr, &triangle, &m, Mat4(1.0f), 0.0f, false}, frame, ignored);
    }
    // The cached pointer refers to a material that has just gone out of scope.
    boundMaterial_ = nullptr;

    effects_.buildWarmUp();
    effects_.upload();
    effectProgram_.use();
    setSceneUniforms(effectProgram_, frame);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const auto& d : effects_.transparent()) drawEffect(d, ignored);
    for (const auto& d : effects_.overlays()) drawEffect(d, ignored);
    // glClear obeys the depth mask, so leaving it off would stop later depth clears from working.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    if (scene_) {
        view.resolve();
        view.blitTo(composed.drawFramebuffer(), composed.width(), composed.height());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, composed.drawFramebuffer());
    glViewport(0, 0, kSize, kSize);
    DrawList2D list;
    list.addRect({0, 0, 4, 4}, {0, 0}, {1, 1}, Color::white(), nullptr);
    overlay_.draw(list, kSize, kSize, resources_);
    composed.resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Waits until the driver has executed the queued draws, so their cost is paid here and not in
    // the first real frame.
    glFinish();
}

void GlRenderer::renderFrame(const std::function<void(DrawList2D&, const Screen&)>& fillOverlay, RenderStats& stats) {
    stats = RenderStats{};
    const Screen* found = world_.services().find<Screen>();
    // Without a Screen service the defaults of `Screen` give the size.
    const Screen screen = found ? *found : Screen{};
    GlFrameTarget& composed = *frame_;
    composed.ensureSize(screen.width, screen.height);
    GlFrameTarget& view = scene_ ? *scene_ : composed;
    // Rounds to whole pixels and keeps at least one: 1280x720 at scale 0.5 is drawn at 640x360,
    // while a minimised 0x0 window still gives 1x1.
    if (scene_)
        view.ensureSize(std::max(1, int(std::lround(float(screen.width) * scale_))),
                        std::max(1, int(std::lround(float(screen.height) * scale_))));

    // The first registered light acts as the sun, and the settings stand in when there is none.
    // Both values are kept in members because the sky and the mesh program read them for each
    // camera.
    if (!registry_.lights.empty()) {
        const Light& sun = *registry_.lights.front();
        sunDirection_ = sun.direction();
        sunColor_ = rgbTimes(sun.color, sun.intensity);
    } else {
        // Normalising a zero vector would divide by zero, so an unset direction falls back to
        // straight down.
        sunDirection_ = glm::length2(settings_.sunDirection) > 0 ? glm::normalize(settings_.sunDirection) : Vec3(0, -1, 0);
        sunColor_ = rgbTimes(settings_.sunColor, settings_.sunIntensity);
    }

    // Render-texture cameras first (their pictures may appear on screen this frame), then by depth;
    // equal depths keep the order the cameras went live.
    cameras_.assign(registry_.cameras.begin(), registry_.cameras.end());
    // Works on a copy, leaving the registry's own order untouched. Screen cameras of depth 1 and 0
    // plus a texture camera of depth 5 run as texture, 0, 1.
    std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
        const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });

    // Set once a camera has drawn to the screen. It limits the initial clear to the first such
    // camera, so later ones can layer on top, and tells the code after the loop whether there is a
    // view to copy.
    bool screenDrawn = false;
    for (Camera* cam : cameras_) {
        if (cam->targetTexture) {
            Texture& target = *cam->targetTexture;
            unsigned fbo = 0;
            // A target that cannot be made costs only its own camera: the rest of the frame goes
            // on, and the warning is logged once per renderer, not once per frame.
            try {
                fbo = resources_.renderTarget(target);
            } catch (const std::exception& e) {
                if (!warnedTarget_) world_.log().warning(std::string("camera target skipped: ") + e.what());
                warnedTarget_ = true;
                continue;
            }
            // The minimum of 1 keeps the aspect ratio in `renderCamera` from dividing by zero.
            renderCamera(*cam, fbo, std::max(1, target.width()), std::max(1, target.height()), true, stats);
        } else {
            if (!screenDrawn) {
                // Whatever the first camera's clear mode, the frame starts from a known state.
                glBindFramebuffer(GL_FRAMEBUFFER, view.drawFramebuffer());
                glViewport(0, 0, view.width(), view.height());
                glDepthMask(GL_TRUE);
                glClearColor(0, 0, 0, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            }
            renderCamera(*cam, view.drawFramebuffer(), view.width(), view.height(), false, stats);
            screenDrawn = true;
        }
        ++stats.cameras;
    }
    // Samples are resolved before the reduced view is stretched over the full-size frame. The
    // overlay is drawn after this step, so text and icons keep full resolution at any render
    // scale.
    if (scene_ && screenDrawn) {
        view.resolve();
        view.blitTo(composed.drawFramebuffer(), composed.width(), composed.height());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, composed.drawFramebuffer());
    glViewport(0, 0, composed.width(), composed.height());
    // With no screen camera nothing has cleared the frame, and the overlay would land on the
    // previous picture.
    if (!screenDrawn) {
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    overlayList_.clear();
    if (fillOverlay) fillOverlay(overlayList_, screen);
    const int overlayCalls = overlay_.draw(overlayList_, composed.width(), composed.height(), resources_);
    stats.overlayCommands = overlayCalls;
    stats.drawCalls += overlayCalls;
    stats.triangles += static_cast<long long>(overlayList_.indices.size() / 3);
    composed.resolve();
}

void GlRenderer::present() {
    const Screen* screen = world_.services().find<Screen>();
    // Shows the finished frame at the current screen size, or at the frame's own size when there
    // is no Screen service.
    frame_->present(screen ? screen->width : frame_->width(), screen ? screen->height : frame_->height());
}

// Draws one camera into `framebuffer`. The passes depend on their order: opaque meshes fill the
// depth buffer that shadows, blended meshes and depth-tested effects are then tested against
// without writing to it.
void GlRenderer::renderCamera(Camera& camera, unsigned framebuffer, int width, int height, bool flipY, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);

    CameraFrame frame;
    const Mat4 view = camera.viewMatrix();
    // The limits keep the projection invertible: a field of view of 0 or 180 degrees, or equal
    // clip distances, would make it degenerate. Near 10 with far 5 gives a far distance of
    // 10.0101.
    Mat4 proj = glm::perspectiveLH_NO(radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)), float(width) / float(height),
                                      std::max(camera.nearClip, 1e-4f), std::max(camera.farClip, camera.nearClip * 1.001f + 1e-4f));
    // Render textures are drawn upside down so that, like images, their first row is their top:
    // uv (0, 0) is the top-left corner of every texture.
    if (flipY) proj = glm::scale(Mat4(1.0f), Vec3(1, -1, 1)) * proj;
    frame.viewProj = proj * view;
    // Mat3 drops the view's translation, so the sky turns with the camera but does not shift as it
    // moves. The inverse leads from a screen position back to a view direction.
    frame.inverseSkyViewProj = glm::inverse(proj * Mat4(Mat3(view)));
    frame.position = camera.transform().position();
    frame.flipY = flipY;
    // A new stamp per camera makes both scene programs reload their uniforms once, on first use.
    frame.stamp = ++cameraStamp_;
    boundMaterial_ = nullptr;

    // Seen from the front our triangles run clockwise on screen; a flipped projection mirrors that.
    glFrontFace(flipY ? GL_CCW : GL_CW);
    // An enabled scissor box would also clip the glClear calls in `clearFor`.
    glDisable(GL_SCISSOR_TEST);
    clearFor(camera, frame, stats);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    collectMeshes(camera, frame, stats);

    // Opaque: sorted by queue, program, material and mesh so state changes are few.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    meshProgram_.use();
    setSceneUniforms(meshProgram_, frame);
    drawOpaque(frame, stats);

    GlEffectBatch::CameraView cv;
    cv.position = frame.position;
    const Quat rot = camera.transform().rotation();
    cv.right = rot * axis::right;
    cv.up = rot * axis::up;
    cv.forward = rot * axis::forward;
    cv.cullingMask = camera.cullingMask;
    // Effects are rebuilt for each camera because their build takes its position, axes and layer
    // mask.
    effects_.build(registry_, settings_, cv);
    stats.particles += effects_.particleCount();

    // Transparent meshes and effects, far to near. The effects' quads are laid out in that order,
    // so effect runs drawn one after another in the same state become one draw.
    blended_.clear();
    for (std::size_t i = 0; i < blendedMeshes_.size(); ++i)
        blended_.push_back({blendedMeshes_[i].distance, blendedMeshes_[i].material->renderQueue, true, i});
    for (std::size_t i = 0; i < effects_.transparent().size(); ++i)
        blended_.push_back({effects_.transparent()[i].distance, 0, false, i});
    // Lower queues come first and effects count as queue 0; within a queue the farther item wins.
    // Queue 0 items at 12, 8 and 5 are drawn in that order, and a queue 1 mesh at 20 still follows
    // them. Ties keep meshes ahead of effects, as they were pushed.
    std::stable_sort(blended_.begin(), blended_.end(), [](const BlendedItem& a, const BlendedItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.distance > b.distance;
    });
    effectOrder_.clear();
    for (const BlendedItem& b : blended_)
        if (!b.isMesh) effectOrder_.push_back(b.index);
    // Has to come after the sort, which decides the order, and before the upload, which sends the
    // arranged quads to the GPU.
    effects_.arrange(effectOrder_);
    effects_.upload();

    // Shadows lie on the ground just drawn: blended, depth-tested, never writing depth.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    if (!effects_.shadows().empty()) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative offsets pull the shadows slightly towards the viewer in depth. On the same
        // plane as the ground they would otherwise flicker, as rounding lets either surface win.
        glPolygonOffset(-1.0f, -2.0f);
        effectProgram_.use();
        setSceneUniforms(effectProgram_, frame);
        drawEffectRuns(effects_.shadows(), stats);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    int currentProgram = 0; // 1 mesh, 2 effect
    GlEffectBatch::Draw pending;
    bool hasPending = false;
    // Draws the run gathered so far. It has to happen before a mesh is drawn, or effects lying
    // behind that mesh would be blended over it.
    const auto flushEffects = [&] {
        if (hasPending) drawEffect(pending, stats);
        hasPending = false;
    };
    for (const BlendedItem& b : blended_) {
        if (b.isMesh) {
            flushEffects();
            if (currentProgram != 1) {
                meshProgram_.use();
                setSceneUniforms(meshProgram_, frame);
                // The effects drawn in between changed blending, culling and the bound texture, so
                // the material must be applied again even if it is the same one.
                boundMaterial_ = nullptr;
                currentProgram = 1;
            }
            drawMeshItem(blendedMeshes_[b.index], frame, stats);
            continue;
        }
        if (currentProgram != 2) {
            effectProgram_.use();
            setSceneUniforms(effectProgram_, frame);
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
            currentProgram = 2;
        }
        const GlEffectBatch::Draw& d = effects_.transparent()[b.index];
        // Runs merge by adding up quads: a pending run of 10 and a continuing one of 5 become one
        // draw of 15.
        if (hasPending && GlEffectBatch::continues(pending, d)) {
            pending.quadCount += d.quadCount;
            continue;
        }
        flushEffects();
        pending = d;
        hasPending = true;
    }
    // The last run is still waiting when the loop ends.
    flushEffects();

    if (!effects_.overlays().empty()) {
        effectProgram_.use();
        setSceneUniforms(effectProgram_, frame);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        drawEffectRuns(effects_.overlays(), stats);
    }
    // The next camera and the drawing after it expect depth writes on and blending off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// In sky mode the material decides: one with the sky shader is drawn over the whole view, so only
// depth needs clearing; another shader gives a flat clear in its colour; no material falls back to
// the camera's background.
void GlRenderer::clearFor(const Camera& camera, const CameraFrame& frame, RenderStats& stats) {
    glDepthMask(GL_TRUE);
    const Color bg = camera.backgroundColor;
    switch (camera.clearMode) {
    case CameraClear::Sky:
        if (settings_.skyMaterial && settings_.skyMaterial->shader == ShaderKind::Sky) {
            glClear(GL_DEPTH_BUFFER_BIT);
            drawSky(*settings_.skyMaterial, frame, stats);
            return;
        }
        if (settings_.skyMaterial) {
            const Color c = settings_.skyMaterial->color();
            glClearColor(c.r, c.g, c.b, 1.0f);
        } else {
            glClearColor(bg.r, bg.g, bg.b, bg.a);
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    case CameraClear::SolidColor:
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    // Keeps the colours of earlier cameras while letting this one draw over them regardless of
    // their depth.
    case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); return;
    case CameraClear::Nothing: return;
    }
}

void GlRenderer::drawSky(const Material& sky, const CameraFrame& frame, RenderStats& stats) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    skyProgram_.use();
    skyProgram_.set("u_inverseViewProj", frame.inverseSkyViewProj);
    skyProgram_.set("u_zenith", sky.skyZenith.rgb());
    skyProgram_.set("u_horizon", sky.skyHorizon.rgb());
    skyProgram_.set("u_ground", sky.skyGround.rgb());
    skyProgram_.set("u_exponent", sky.skyExponent);
    skyProgram_.set("u_sunDir", sunDirection_);
    skyProgram_.set("u_sunColor", sunColor_);
    skyProgram_.set("u_sunGlow", sky.sunGlow);
    glBindVertexArray(emptyVao_);
    // One triangle can cover the whole viewport. No vertex buffers are attached, so the vertex
    // shader has to work out the corners from the vertex index.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats.drawCalls;
    ++stats.triangles;
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void GlRenderer::collectMeshes(const Camera& camera, const CameraFrame& frame, RenderStats& stats) {
    opaque_.clear();
    blendedMeshes_.clear();
    const Frustum frustum(frame.viewProj);
    for (const MeshRenderer* r : registry_.meshes) {
        Mesh* mesh = r->mesh.get();
        // Skips renderers with no mesh, those drawn by a batch elsewhere, empty meshes and layers
        // this camera does not show, before any matrix work is done.
        if (!mesh || r->drawnByBatch() || mesh->indexCount() == 0 || !camera.drawsLayer(r->gameObject().layer())) continue;
        const Mat4 model = r->transform().localToWorldMatrix();
        const Vec3 center = Vec3(model * Vec4(mesh->boundsCenter(), 1.0f));
        const float radius = mesh->boundsRadius() * maxAxisScale(model);
        if (!frustum.sphereVisible(center, radius)) {
            ++stats.meshesCulled;
            continue;
        }
        const Material* m = r->material ? r->material.get() : &defaultMaterial_;
        // The sort distance runs from the eye to the bounds' centre plus the renderer's offset, so
        // a blended mesh at 10 with offset 5 is drawn as if at 15, earlier. A negative
        // determinant, as from scale (-1, 1, 1), marks a mirrored mesh whose triangles wind the
        // other way.
        MeshItem item{r, mesh, m, model, glm::distance(frame.position, center) + r->sortingOffset,
                      glm::determinant(Mat3(model)) < 0};
        (m->blend == BlendMode::Opaque ? opaque_ : blendedMeshes_).push_back(item);
    }
    // By queue, then with materials that draw alike next to each other (their small meshes go into
    // one batch), then by material and mesh so state changes are few.
    std::sort(opaque_.begin(), opaque_.end(), [](const MeshItem& a, const MeshItem& b) {
        if (a.material != b.material) return GlMeshBatch::drawsBefore(*a.material, *b.material);
        return a.mesh < b.mesh;
    });
}

void GlRenderer::setSceneUniforms(GlProgram& program, const CameraFrame& frame) {
    // The stamp makes repeated calls within a camera cheap, so callers can invoke this after each
    // program switch. Settings changed in the middle of a camera would not be picked up.
    if (program.frameStamp == frame.stamp) return;
    program.frameStamp = frame.stamp;
    program.set("u_viewProj", frame.viewProj);
    program.set("u_cameraPos", frame.position);
    program.set("u_fogParams", fogParams(settings_));
    program.set("u_fogColor", settings_.fogColor.rgb());
    // A sampler takes the texture unit's number, here the GL_TEXTURE0 that `setMaterialUniforms`
    // binds to.
    program.set("u_texture", 0);
    if (&program == &meshProgram_) {
        const float k = settings_.ambientIntensity;
        program.set("u_sunDir", sunDirection_);
        program.set("u_sunColor", sunColor_);
        program.set("u_ambientSky", rgbTimes(settings_.ambientSky, k));
        program.set("u_ambientEquator", rgbTimes(settings_.ambientEquator, k));
        program.set("u_ambientGround", rgbTimes(settings_.ambientGround, k));
        program.set("u_rimColor", settings_.rimColor.rgb());
    }
}

void GlRenderer::applyBlend(BlendMode mode) {
    switch (mode) {
    case BlendMode::Opaque: glDisable(GL_BLEND); break;
    case BlendMode::Alpha:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    }
}

void GlRenderer::setMaterialUniforms(const Material& m) {
    meshProgram_.set("u_color", m.color());
    meshProgram_.set("u_emission", m.emission.rgb());
    meshProgram_.set("u_rim", m.shader == ShaderKind::Lit ? m.rimStrength : 0.0f);
    meshProgram_.set("u_shininess", m.shininess);
    meshProgram_.set("u_lit", m.shader == ShaderKind::Lit ? 1.0f : 0.0f);
    meshProgram_.set("u_fogAmount", m.receiveFog ? 1.0f : 0.0f);
    Texture* tex = m.texture.get();
    const unsigned name = resources_.texture(tex);
    // Getting the shared white texture back means there is no picture to sample, so the shader is
    // told to skip it.
    meshProgram_.set("u_useTexture", name != resources_.whiteTexture() ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    applyBlend(m.blend);
    // Blended surfaces leave depth alone so that they do not hide other blended items drawn after
    // them.
    glDepthMask(m.blend == BlendMode::Opaque ? GL_TRUE : GL_FALSE);
}

// Expects the mesh program in use with its scene uniforms set. Consecutive items with the same
// material apply its state once.
void GlRenderer::drawMeshItem(const MeshItem& item, const CameraFrame& frame, RenderStats& stats) {
    if (boundMaterial_ != item.material) {
        setMaterialUniforms(*item.material);
        boundMaterial_ = item.material;
    }
    const GlResources::MeshBinding mesh = resources_.mesh(*item.mesh);
    if (mesh.indexCount == 0) return;
    meshProgram_.set("u_model", item.model);
    // The inverse transpose keeps normals perpendicular under uneven scaling. With x doubled,
    // normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the stretched edge (2, -1,
    // 0).
    meshProgram_.set("u_normalMatrix", glm::transpose(glm::inverse(Mat3(item.model))));
    // Swaps the front face relative to what `renderCamera` chose for this projection, or culling
    // would remove the visible side. It is put back after the draw, since later items rely on it.
    if (item.mirrored) glFrontFace(frame.flipY ? GL_CW : GL_CCW);
    glBindVertexArray(mesh.vao); // uploads rebind VAOs, so no caching of the binding here
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    if (item.mirrored) glFrontFace(frame.flipY ? GL_CCW : GL_CW);
    ++stats.drawCalls;
    ++stats.meshesDrawn;
    stats.triangles += mesh.indexCount / 3;
}

// Works in two passes: the first plans the steps and gathers the batches' vertices, the second
// draws. That way the vertices of all batches go to the GPU in a single upload.
void GlRenderer::drawOpaque(const CameraFrame& frame, RenderStats& stats) {
    // Runs of small meshes whose materials draw alike become one batched draw; the rest draw one by one.
    // Meshes that give their arrays back after the upload are drawn from their GPU copy.
    const auto small = [](const MeshItem& item) {
        return item.mesh->vertexCount() <= GlMeshBatch::kMaxVertices && !item.mesh->canReleaseArrays();
    };
    meshBatch_.clear();
    opaqueSteps_.clear();
    // Finds runs in the sorted list. Small alike, small alike, large, small yields a batch
    // starting at 0, then single draws of 2 and 3.
    for (std::size_t i = 0; i < opaque_.size();) {
        std::size_t end = i + 1;
        if (small(opaque_[i]))
            while (end < opaque_.size() && small(opaque_[end]) &&
                   GlMeshBatch::drawAlike(*opaque_[end].material, *opaque_[i].material))
                ++end;
        // A lone mesh gains nothing from being copied into a batch.
        if (end - i < 2) {
            opaqueSteps_.push_back({i, false, {}});
            i = end;
            continue;
        }
        meshBatch_.begin();
        for (std::size_t k = i; k < end; ++k)
            meshBatch_.add(*opaque_[k].mesh, opaque_[k].model, opaque_[k].material->color());
        opaqueSteps_.push_back({i, true, meshBatch_.current()});
        // Counts the meshes that went into batches, whereas `meshesDrawn` grows by one per batch:
        // five merged meshes add 5 here and 1 there.
        stats.meshesBatched += int(end - i);
        i = end;
    }
    meshBatch_.upload();
    for (const OpaqueStep& step : opaqueSteps_) {
        if (!step.batched) {
            drawMeshItem(opaque_[step.item], frame, stats);
            continue;
        }
        const Material& material = *opaque_[step.item].material;
        setMaterialUniforms(material);
        meshProgram_.set("u_color", Color::white()); // the colours are in the vertices
        // The colour uniform no longer matches the material, so a single draw with that same
        // material must not find it cached, or it would come out white.
        boundMaterial_ = nullptr;
        // The batch was given each mesh's model matrix when it was filled, so applying one again
        // would transform the vertices twice.
        meshProgram_.set("u_model", Mat4(1.0f));
        meshProgram_.set("u_normalMatrix", Mat3(1.0f));
        meshBatch_.draw(step.range);
        ++stats.drawCalls;
        ++stats.meshesDrawn;
        stats.triangles += step.range.indexCount / 3;
    }
}

void GlRenderer::drawEffectRuns(const std::vector<GlEffectBatch::Draw>& runs, RenderStats& stats) {
    for (std::size_t i = 0; i < runs.size();) {
        GlEffectBatch::Draw merged = runs[i];
        // The inner loop moves `i` past the whole run, which is why the outer one has no step of
        // its own. Merging goes into a copy, leaving the batch's list unchanged.
        for (++i; i < runs.size() && GlEffectBatch::continues(merged, runs[i]); ++i) merged.quadCount += runs[i].quadCount;
        drawEffect(merged, stats);
    }
}

void GlRenderer::drawEffect(const GlEffectBatch::Draw& d, RenderStats& stats) {
    applyBlend(d.blend);
    if (d.depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    const unsigned name = resources_.texture(d.texture);
    effectProgram_.set("u_useTexture", name != resources_.whiteTexture() ? 1.0f : 0.0f);
    effectProgram_.set("u_additive", d.blend == BlendMode::Additive ? 1.0f : 0.0f);
    effectProgram_.set("u_fogAmount", d.fog ? 1.0f : 0.0f);
    effects_.draw(d, resources_);
    // Depth testing is restored here because `drawMeshItem` does not set it, and a mesh may come
    // next.
    glEnable(GL_DEPTH_TEST);
    ++stats.drawCalls;
    ++stats.effectDraws;
    stats.triangles += 2 * static_cast<long long>(d.quadCount);
}

} // namespace engine
