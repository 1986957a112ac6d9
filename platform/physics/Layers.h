#pragma once
// Layers and layer masks. Every scene object is on one layer, 0 to 31 (SceneObject::layer); a mask
// is a 32-bit set of layers, bit n for layer n. Queries take a mask of the layers they see; which
// layers collide with which in the simulation is the world's layer matrix (PhysicsWorld).

#include <cstdint>

namespace engine::physics {

using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
// Layer 2 holds what queries with the default mask pass through.
inline constexpr int kQueryIgnoredLayer = 2;
inline constexpr LayerMask kEveryLayer = 0xFFFFFFFFu;
// The mask of queries that name none: every layer but 2.
inline constexpr LayerMask kDefaultQueryMask = kEveryLayer & ~(LayerMask{1} << kQueryIgnoredLayer);

constexpr LayerMask MaskOf(int layer) { return layer >= 0 && layer < kLayerCount ? LayerMask{1} << layer : 0; }
constexpr bool MaskHas(LayerMask mask, int layer) { return (mask & MaskOf(layer)) != 0; }

}  // namespace engine::physics
