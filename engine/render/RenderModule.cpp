/*
 * Sets up rendering for a world in two layers. The first registers asset kinds, component types,
 * services and the per-frame particle and batch update; the second runs the first, then adds the
 * GL renderer. Both look for services already present, so a repeated call does not install twice.
 */
#include "engine/render/RenderModule.h"

#include "engine/assets/ContentLibrary.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StaticBatch.h"

namespace engine {

void installRenderComponents(World& world, ContentLibrary* content) {
    if (!content) content = world.services().find<ContentLibrary>();
    if (content) RenderContent::registerKinds(*content);
    // The registry marks an earlier install. Asset kinds come before this return, so a second call
    // that brings a content library still registers them.
    if (world.services().find<RenderRegistry>()) return;

    ComponentRegistry& types = world.components();
    types.add<MeshRenderer>();
    types.add<Camera>();
    types.add<Light>();
    types.add<ParticleSystem>();
    types.add<LineRenderer>();
    types.add<SpriteRenderer>();
    types.add<BlobShadow>();
    types.add<StaticBatch>();
    types.add<RenderEnvironment>();

    if (!world.services().find<Screen>()) world.services().emplace<Screen>();
    world.services().emplace<RenderSettings>();
    RenderRegistry& registry = world.services().emplace<RenderRegistry>();
    // Built from the registry, which must therefore exist first; the system below holds references
    // to both.
    ParticleSimulation& particles = world.services().emplace<ParticleSimulation>(registry);
    world.addSystem(FramePhase::PreRender, [&world, &particles, &registry] {
        particles.step(world.clock().deltaTime());
        // After every step that may recolour a material, so the frame drawn next shows it.
        for (StaticBatch* batch : registry.staticBatches) batch->followColourChanges();
    });
}

RenderService& installRender(World& world, ContentLibrary* content, const RenderDef& def) {
    installRenderComponents(world, content);
    // `def` is ignored when a renderer exists: that one keeps its settings.
    if (RenderService* existing = world.services().find<RenderService>()) return *existing;
    RenderService& service = world.services().add(std::make_unique<RenderService>(world, def));
    // Reached only if the constructor did not throw, so a failed start leaves no render system
    // behind.
    world.addSystem(FramePhase::Render, [&service] { service.render(); });
    return service;
}

} // namespace engine
