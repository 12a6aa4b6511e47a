#pragma once

namespace engine {

class ContentLibrary;
class World;

/// Registers the Animator component type, adds the AnimationService and its FramePhase::Animation
/// system (game-time delta), and, when a content library is given, the asset kinds
/// "AnimationClip" and "AnimatorController" (JSON). Installing twice does nothing more.
void installAnimation(World& world, ContentLibrary* library = nullptr);

} // namespace engine
