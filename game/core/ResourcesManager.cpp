#include "game/core/ResourcesManager.h"

#include "engine/assets/ContentLibrary.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/world/Map.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(ResourcesManager, KVBehaviour, "ResourcesManager") {
    fields.creationOrder(KVBehaviour::kServiceCreationOrder)
        .field("mapCount", &ResourcesManager::mapCount)
        .field("forceMap", &ResourcesManager::forceMap)
        .field("ignoreFirstMapRandom", &ResourcesManager::ignoreFirstMapRandom);
}

void ResourcesManager::onCreate() {
    KVBehaviour::onCreate();
    setResourcesManager(this);
    CheckCatalogue();
}

std::string ResourcesManager::MapPath(int n) { return PATH_MAP + "Map" + std::to_string(n); }

// Passing null forgets the choice, so the next GetMap works it out again from the level.
void ResourcesManager::setMapLast(Map* map) { _mapLast = map; }

void ResourcesManager::CheckCatalogue() const {
    auto* content = world().services().find<engine::ContentLibrary>();
    if (!content) return; // a world without content (unit tests) has nothing to check
    const std::string owner = "the map catalogue on '" + gameObject().hierarchyPath() + "'";
    if (!mapCount) throw engine::ContentError(owner + " has no mapCount; set it to the MapCount asset (e.g. \"Maps/MapCount\")");
    const int n = mapCount->numberMaps;
    for (int i = 0; i < n; ++i)
        if (!content->exists(MapPath(i)))
            throw engine::ContentError(content->fileFor(MapPath(i)) + ": map template missing: the map count says " +
                                       std::to_string(n) + " maps (0 to " + std::to_string(n - 1) + ")");
    // Templates count from 0, so number n is the first one beyond the count: with 5 maps, Map4
    // must exist and Map5 must not.
    if (content->exists(MapPath(n)))
        throw engine::ContentError(content->fileFor(MapPath(n)) + ": this map is not counted: numberMaps is " +
                                   std::to_string(n) + "; raise it or remove the file");
    // The random draw starts at this index, so it must name an existing map. With 5 maps the
    // highest value is 4, which makes the draw settle on the last map.
    if (ignoreFirstMapRandom < 0 || ignoreFirstMapRandom > n - 1)
        throw engine::ContentError(owner + ": ignoreFirstMapRandom is " + std::to_string(ignoreFirstMapRandom) +
                                   " but must lie between 0 and " + std::to_string(n - 1));
}

std::vector<std::string> ResourcesManager::NextMapCandidates() const {
    if (_mapLast.get()) return {};
    const int n = mapCount ? mapCount->numberMaps : 0;
    const DataManager* data = dataManager();
    const int i = (data ? data->GetLevel() : DataManager::DEFAULT_LEVEL) - 1;
    if (i < 0) return {};
    if (i < n) return {MapPath(i)};
    std::vector<std::string> drawable; // what GetMap's draw can pick
    for (int m = ignoreFirstMapRandom; m < n; ++m) drawable.push_back(MapPath(m));
    return drawable;
}

void ResourcesManager::onUpdate() {
    const Game* g = game();
    const Game::States state = g ? g->state() : Game::States::None;
    if (int(state) != _lastState) _framesOnResult = 0; // a new screen, even when states changed between frames
    _lastState = int(state);
    const bool onResult = state == Game::States::Win || state == Game::States::Lose;
    _framesOnResult = onResult ? _framesOnResult + 1 : 0;
    // Not in the frame that ended the attempt (the last blow, the result screen's set-up).
    if (_framesOnResult >= 2) PrepareNextMap();
}

void ResourcesManager::PrepareNextMap() {
    auto* content = world().services().find<engine::ContentLibrary>();
    if (!content) return;
    for (const std::string& path : NextMapCandidates()) {
        if (content->hasTemplate(path)) continue;
        try {
            content->loadTemplate(path);
        } catch (const engine::ContentError&) {
            // Left for the attempt's own load, which reports it where a broken map is handled; a
            // failed load leaves nothing behind, so this one is tried again next frame.
        }
        return; // one template a frame
    }
}

Map* ResourcesManager::GetMap() {
    // Without this early return, a retry past the last counted level would draw again and could
    // change the map.
    if (Map* last = _mapLast.get()) return last;
    const int n = mapCount ? mapCount->numberMaps : 0;
    if (n <= 0) return nullptr;
    const DataManager* data = dataManager();
    int i = (data ? data->GetLevel() : DataManager::DEFAULT_LEVEL) - 1;
    // With 10 maps, level 3 gives index 2 and is used directly. Level 14 gives 13, which is past
    // the end, so an index is drawn instead.
    if (i >= n) i = world().random().range(ignoreFirstMapRandom, n);
    i %= n; // C++'s remainder keeps the sign of i, as the catalogue's rule says
    auto* content = world().services().find<engine::ContentLibrary>();
    if (!content) return nullptr;
    Map* map = content->loadTemplate(MapPath(i)).getComponent<Map>();
    if (!map) world().log().error(content->fileFor(MapPath(i)) + ": the map template has no Map component on its root");
    // When the template has no Map component this stores null, so the next call makes a fresh
    // choice rather than repeating a remembered failure.
    _mapLast = map;
    return map;
}

} // namespace Kelvora
