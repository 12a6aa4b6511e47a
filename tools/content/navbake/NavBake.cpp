// Bakes the navmesh of each map named on the command line into the file its NavMeshSurface names
// (`bakedMesh`), so a map start loads its mesh instead of building it:
//
//   kelvora_navbake --assets DIR [--check] Maps/Map0 [Maps/Map1 ...]
//
// Each map is loaded in a fresh headless world with the game's components and instantiated where
// the game puts it (the origin), so the geometry fingerprint is the one the game computes. A bake
// is rewritten only when its text changes. --check writes nothing and fails when a bake is missing
// or was made for other geometry or settings (the tile itself is not compared: bakes made by
// different compilers may differ in the last bits of a vertex and serve all the same).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshBake.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/GameModule.h"
#include "game/core/KVBehaviour.h"

namespace {

enum class Outcome { UpToDate, Written, Stale, Failed };

std::string readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Outcome bake(const std::string& assets, const std::string& mapPath, bool checkOnly) {
    Kelvora::KVBehaviour::ResetSlots();
    engine::World world;
    world.log().setMinimumLevel(engine::LogLevel::Warning);
    world.services().emplace<engine::Screen>();
    auto& content = world.services().emplace<engine::ContentLibrary>(world, assets);
    Kelvora::installGameWorld(world, content);
    engine::GameObject& map = world.instantiate(content.loadTemplate(mapPath));
    auto* surface = map.getComponent<engine::NavMeshSurface>();
    if (!surface || surface->bakedMesh.empty()) {
        std::fprintf(stderr, "%s: its root has no NavMeshSurface with a bakedMesh path\n", mapPath.c_str());
        return Outcome::Failed;
    }
    const std::uint64_t key = surface->fingerprint();
    const std::string file = content.fileFor(surface->bakedMesh);
    if (checkOnly) {
        std::optional<std::uint64_t> baked;
        try {
            baked = engine::NavMeshBake::keyOf(*content.readJson(surface->bakedMesh));
        } catch (const engine::ContentError&) {
        }
        if (baked == key) return Outcome::UpToDate;
        std::fprintf(stderr, "%s: %s is %s (this geometry is %s)\n", mapPath.c_str(), file.c_str(),
                     baked ? ("baked for " + engine::NavMeshBake::keyText(*baked)).c_str() : "missing or unreadable",
                     engine::NavMeshBake::keyText(key).c_str());
        return Outcome::Stale;
    }
    const engine::NavMeshBuildResult built = engine::NavMeshBuilder::build(surface->gatherGeometry(), surface->settings());
    if (!built.ok()) {
        std::fprintf(stderr, "%s: the navmesh does not build: %s\n", mapPath.c_str(), built.error.c_str());
        return Outcome::Failed;
    }
    const std::string text = engine::NavMeshBake::write(key, *built.mesh);
    if (readFile(file) == text) return Outcome::UpToDate;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", mapPath.c_str(), file.c_str());
        return Outcome::Failed;
    }
    return Outcome::Written;
}

} // namespace

int main(int argc, char** argv) {
    std::string assets;
    bool checkOnly = false;
    std::vector<std::string> maps;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
            assets = argv[++i];
        } else if (std::strcmp(argv[i], "--check") == 0) {
            checkOnly = true;
        } else {
            maps.emplace_back(argv[i]);
        }
    }
    if (assets.empty() || maps.empty()) {
        std::fprintf(stderr, "usage: kelvora_navbake --assets DIR [--check] Maps/Map0 [Maps/Map1 ...]\n");
        return 2;
    }
    int written = 0, stale = 0, failed = 0;
    for (const std::string& map : maps) {
        Outcome outcome = Outcome::Failed;
        try {
            outcome = bake(assets, map, checkOnly);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", map.c_str(), e.what());
        }
        written += outcome == Outcome::Written;
        stale += outcome == Outcome::Stale;
        failed += outcome == Outcome::Failed;
    }
    Kelvora::KVBehaviour::ResetSlots();
    if (checkOnly)
        std::printf("navmesh bakes: %zu checked, %d stale\n", maps.size(), stale);
    else
        std::printf("navmesh bakes: %d of %zu written\n", written, maps.size());
    return failed > 0 || stale > 0 ? 1 : 0;
}
