#pragma once
#include "engine/render/RenderService.h"

namespace engine {

class ContentLibrary;
class World;

/// Everything of the render module that needs no GPU: the component types (MeshRenderer, Camera,
/// Light, ParticleSystem, LineRenderer, SpriteRenderer, BlobShadow, RenderEnvironment), the asset
/// kinds Mesh, Material and Texture (with `content`, or the world's ContentLibrary service when
/// null), the RenderSettings and RenderRegistry services, a Screen when the world has none, and the
/// particle simulation (FramePhase::PreRender). Headless runs install this alone. Calling it again
/// only adds what is missing.
void installRenderComponents(World& world, ContentLibrary* content = nullptr);

/// installRenderComponents, then the GL RenderService drawing every frame in FramePhase::Render.
/// The GL context must be current (and stay current) on this thread; throws std::runtime_error when
/// it is missing or too old. Returns the existing service when one is installed already.
RenderService& installRender(World& world, ContentLibrary* content = nullptr, const RenderDef& def = {});

} // namespace engine
