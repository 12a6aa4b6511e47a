#pragma once
// Numbers the game's code, its content and the content generators under tools/ must agree on. This
// header is their one source: the C++ reads them from here, and the content tests check the copies
// the generators write into content (tools/content/kelvora_content/shapes.py, tools/units/unitgen/
// parts.py) and the hand-authored masks of the scenes against it.
//
// The layer meanings are the game's (the engine only knows its ignore-ray-cast layer, which queries
// on the default layers skip); the reference screen is the engine's, because its canvas scaler and
// its window default are built on it, and the game re-exports it for its own rules.
#include "engine/core/Screen.h"
#include "engine/physics/PhysicsLayers.h"

namespace Kelvora {

/// Physics layers of the world and its units.
namespace Layers {
/// Decoration (foliage, flames, clutter): the aiming ray and the default-layer queries pass through.
inline constexpr int kDecoration = engine::kIgnoreRaycastLayer;
/// Walkable ground: the only layer heroes are deployed on.
inline constexpr int kGround = 6;
/// Dead units and the ragdoll bones of living ones: never stop the aim, never push the living.
inline constexpr int kDeadUnits = 7;
/// The root of every living hero and enemy.
inline constexpr int kLivingUnits = 8;
/// Buildings, walls and props that block the aim and the paths.
inline constexpr int kStatic = 9;
/// What the aiming ray may hit when it ignores characters: ground, and what stands in front of it
/// (so aiming at a wall finds the wall, not the ground behind it). 576.
inline constexpr engine::LayerMask kAimMask = engine::layerMask(kGround, kStatic);
} // namespace Layers

/// The portrait reference screen the UI is authored for, in pixels.
inline constexpr int kReferenceScreenWidth = engine::kReferenceScreenWidth;
inline constexpr int kReferenceScreenHeight = engine::kReferenceScreenHeight;

/// The drag rule: the avatar turns 0.1° per pixel of a reference-high screen (10 reference pixels per
/// degree), so a drag across the same share of any screen turns it by the same angle.
inline constexpr float kDragDegreesPerReferencePixel = 0.1f;

/// Degrees turned by a drag of `pixels` on a screen `screenHeight` pixels high.
constexpr float DragDegrees(float pixels, float screenHeight) {
    return (pixels / (screenHeight / float(kReferenceScreenHeight))) * kDragDegreesPerReferencePixel;
}

/// The drag, in screen pixels, that turns by `degrees`: the inverse of DragDegrees (the bot aims with it).
constexpr float DragPixels(float degrees, float screenHeight) {
    return degrees / kDragDegreesPerReferencePixel * (screenHeight / float(kReferenceScreenHeight));
}

} // namespace Kelvora
