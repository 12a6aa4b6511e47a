#include "engine/render/ParticleSimulation.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void ParticleSimulation::step(float dt) {
    // By index: a system finishing this frame never enables or disables components, but an index
    // walk stays valid even if one did.
    auto& systems = registry_.particles;
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->simulate(dt, shown_);
}

} // namespace engine
