#pragma once
#include "engine/render/RenderList.h"

namespace engine {

class BlobShadow;
class Camera;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class StaticBatch;

/// The render components that are live (enabled, on active objects) in one world, in the order
/// they went live. A world service installed with the render components, headless runs included;
/// components add themselves when enabled and remove themselves when disabled, so nothing listed
/// here is ever disabled or destroyed. The renderer and the particle simulation walk these lists;
/// the order is visible (cameras of equal depth, the first light as the sun, draws of equal
/// distance), so the lists keep it.
class RenderRegistry {
public:
    RenderList<MeshRenderer> meshes;
    RenderList<Camera> cameras;
    RenderList<Light> lights;
    RenderList<ParticleSystem> particles;
    RenderList<LineRenderer> lines;
    RenderList<SpriteRenderer> sprites;
    RenderList<BlobShadow> shadows;
    RenderList<StaticBatch> staticBatches; ///< their colours are brought up to date before drawing
};

} // namespace engine
