#pragma once
#include "engine/nav/NavigationService.h"

namespace engine {

class World;

/// Registers NavMeshSource, NavMeshSurface, NavMeshAgent and NavMeshObstacle with the world's
/// component types, adds the NavigationService and runs it in FramePhase::Navigation with the
/// clock's delta. Installing twice keeps the first service (and logs a warning).
NavigationService& installNavigation(World& world, const NavigationDef& def = {});

} // namespace engine
