#pragma once
// Handles and layer masks of the physics world.
#include <cstdint>

#include "platform/core/handle.hpp"

namespace wm {

// A handle whose target was destroyed reads as absent: operations on it do nothing and
// getters return defaults. Query results come ordered by handle (by slot).
using BodyId = Handle<struct BodyTag>;
using ColliderId = Handle<struct ColliderTag>;
using ControllerId = Handle<struct ControllerTag>;

// One bit per layer 0..31.
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};
inline constexpr int kLayerCount = 32;
constexpr LayerMask LayerBit(int layer) { return LayerMask{1} << layer; }

}  // namespace wm
