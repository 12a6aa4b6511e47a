#pragma once
#include <string>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

class World;

/// Adds the world's PreferenceStore service on `path` (see PreferenceStore for ":memory:",
/// recovery of damaged files and the errors thrown), logging to the world's log. The store lives
/// as long as the world's services. Installing twice keeps the first store and logs a warning.
/// Throws PreferenceStoreError when no store can be opened at `path`.
PreferenceStore& installPrefs(World& world, std::string path = PreferenceStore::defaultPath());

} // namespace engine
