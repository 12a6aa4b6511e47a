/*
 * Looks for a PreferenceStore among the world's services before building one, so references from
 * an earlier call keep pointing at the store in use and a second path is never opened.
 */
#include "engine/prefs/PrefsModule.h"

#include <memory>

#include "engine/core/World.h"

namespace engine {

PreferenceStore& installPrefs(World& world, std::string path) {
    if (PreferenceStore* existing = world.services().find<PreferenceStore>()) {
        world.log().warning("[Prefs] installPrefs called twice; keeping the store on " + existing->path() +
                            " and ignoring " + path);
        return *existing;
    }
    return world.services().add(std::make_unique<PreferenceStore>(std::move(path), world.log()));
}

} // namespace engine
