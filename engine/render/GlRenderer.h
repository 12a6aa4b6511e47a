#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/GlEffectBatch.h"
#include "engine/render/GlFrameTarget.h"
#include "engine/render/GlMeshBatch.h"
#include "engine/render/GlOverlay.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlResources.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/RenderService.h"

namespace engine {

class Camera;
class Mesh;
class MeshRenderer;
class RenderRegistry;
class RenderSettings;
class World;

/// The GL side of RenderService: owns every GL object the renderer made (programs, buffers, the
/// frame target); destroyed while the context is current. Internal to the renderer.
class GlRenderer {
public:
    GlRenderer(World& world, const RenderDef& def, std::shared_ptr<GlContextToken> token);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Draws every camera, then the overlay that `fillOverlay` builds, into the frame target.
    void renderFrame(const std::function<void(DrawList2D&, const Screen&)>& fillOverlay, RenderStats& stats);
    void present();
    Image capture() const { return frame_->read(); }
    const std::string& description() const { return description_; }
    bool softwareRenderer() const { return software_; }

    /// Makes the frame targets for `samples` (RenderDef::kAutoMsaa: chosen by the renderer) and a
    /// 3D view at `scale` of the screen.
    void configureTargets(int samples, float scale);
    int msaaSamples() const { return samples_; }
    float renderScale() const { return scale_; }

private:
    struct MeshItem {
        const MeshRenderer* renderer;
        Mesh* mesh;
        const Material* material;
        Mat4 model;
        float distance;
        bool mirrored;
    };
    struct CameraFrame {
        Mat4 viewProj, inverseSkyViewProj;
        Vec3 position;
        bool flipY;
        std::uint64_t stamp;
    };
    /// One entry of the back-to-front list: a transparent mesh or an effect run.
    struct BlendedItem {
        float distance;
        int queue;
        bool isMesh;
        std::size_t index;
    };

    void renderCamera(Camera& camera, unsigned framebuffer, int width, int height, bool flipY, RenderStats& stats);
    void clearFor(const Camera& camera, const CameraFrame& frame, RenderStats& stats);
    void drawSky(const Material& sky, const CameraFrame& frame, RenderStats& stats);
    void collectMeshes(const Camera& camera, const CameraFrame& frame, RenderStats& stats);
    void setSceneUniforms(GlProgram& program, const CameraFrame& frame);
    void setMaterialUniforms(const Material& material);
    void drawMeshItem(const MeshItem& item, const CameraFrame& frame, RenderStats& stats);
    void drawOpaque(const CameraFrame& frame, RenderStats& stats);
    void drawEffect(const GlEffectBatch::Draw& draw, RenderStats& stats);
    /// Draws runs in their order, those that continue one another as one draw.
    void drawEffectRuns(const std::vector<GlEffectBatch::Draw>& runs, RenderStats& stats);
    void applyBlend(BlendMode mode);
    void warmUp();

    World& world_;
    RenderRegistry& registry_;
    RenderSettings& settings_;
    bool gles_;
    std::string description_;
    GlResources resources_;
    GlProgram meshProgram_, skyProgram_, effectProgram_;
    GlEffectBatch effects_;
    GlMeshBatch meshBatch_;
    GlOverlay overlay_;
    bool software_ = false;
    int samples_ = 0;
    float scale_ = 1.0f;
    // The composed frame (3D and overlay) at the screen's size; with a render scale below 1 the 3D
    // view is drawn into `scene_` at that scale first and scaled up into it.
    std::unique_ptr<GlFrameTarget> frame_;
    std::unique_ptr<GlFrameTarget> scene_;
    unsigned emptyVao_ = 0;
    Material defaultMaterial_;
    DrawList2D overlayList_;

    // Reused every frame so a steady scene allocates nothing.
    std::vector<Camera*> cameras_;
    std::vector<MeshItem> opaque_, blendedMeshes_;
    std::vector<BlendedItem> blended_;
    std::vector<std::size_t> effectOrder_;
    /// One step of the opaque pass: an item drawn alone, or a batch of items starting there.
    struct OpaqueStep {
        std::size_t item;
        bool batched;
        GlMeshBatch::Range range;
    };
    std::vector<OpaqueStep> opaqueSteps_;
    std::uint64_t cameraStamp_ = 0;
    const Material* boundMaterial_ = nullptr;
    bool warnedTarget_ = false;
    // Sun of this frame: the first live Light, or the settings' sun.
    Vec3 sunDirection_{0, -1, 0};
    Vec3 sunColor_{1, 1, 1};
};

} // namespace engine
