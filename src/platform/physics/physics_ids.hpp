#pragma once
// Handles and layer masks of the physics world.
#include <cstdint>

namespace wm {

// A reference to a physics thing: slot index (+1, so zero means none) and the slot's
// generation. A handle whose target was destroyed reads as absent: operations on it do
// nothing and getters return defaults.
template <class Tag>
struct PhysicsHandle {
  uint32_t index1 = 0;
  uint32_t generation = 0;

  explicit constexpr operator bool() const { return index1 != 0; }
  constexpr bool operator==(const PhysicsHandle&) const = default;
  // Orders handles by slot, the stable order of query results.
  constexpr bool operator<(PhysicsHandle o) const {
    return index1 != o.index1 ? index1 < o.index1 : generation < o.generation;
  }
};

using BodyId = PhysicsHandle<struct BodyTag>;
using ColliderId = PhysicsHandle<struct ColliderTag>;
using ControllerId = PhysicsHandle<struct ControllerTag>;

// One bit per layer 0..31.
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};
inline constexpr int kLayerCount = 32;
constexpr LayerMask LayerBit(int layer) { return LayerMask{1} << layer; }

}  // namespace wm
