#pragma once

namespace engine {

class TweenManager;
class World;

/// Adds the world's TweenManager service and the FramePhase::Tweens system that advances it.
/// Installing twice returns the existing manager.
TweenManager& installTweens(World& world);

} // namespace engine
