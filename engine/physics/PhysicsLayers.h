#pragma once
#include <cstdint>

namespace engine {

/// A set of layers (0-31), one bit per layer: bit n set = layer n included.
using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
/// Objects on this layer are skipped by queries that use the default layers.
inline constexpr int kIgnoreRaycastLayer = 2;

/// The bit of one layer; 0 for a number outside 0-31.
constexpr LayerMask layerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? LayerMask(1u) << layer : LayerMask(0);
}

/// The mask of the listed layers: `layerMask(6)`, `layerMask(6, 8)`.
template <class... Layers>
constexpr LayerMask layerMask(Layers... layers) {
    return (LayerMask(0) | ... | layerBit(int(layers)));
}

inline constexpr LayerMask kAllLayers = ~LayerMask(0);
/// What queries test when no mask is given: every layer but the ignore-ray-cast layer.
inline constexpr LayerMask kDefaultLayers = kAllLayers & ~layerBit(kIgnoreRaycastLayer);

} // namespace engine
