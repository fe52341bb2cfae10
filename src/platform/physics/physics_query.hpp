#pragma once
// Filters and results of ray casts and overlaps.
#include <cstdint>

#include "platform/core/math.hpp"
#include "platform/physics/physics_ids.hpp"

namespace wm {

enum class QueryTriggers : uint8_t { Ignore, Collide };

struct QueryFilter {
  LayerMask layers = kAllLayers;  // by each collider's own layer
  QueryTriggers triggers = QueryTriggers::Ignore;
  BodyId ignoreBody;              // every collider of this body is skipped
  ControllerId ignoreController;  // and this controller's capsule
};

struct RaycastHit {
  ColliderId collider;
  BodyId body;  // none for a controller's capsule
  uint64_t user = 0;
  Vec3 point;
  Vec3 normal;
  float distance = 0.0f;
};

struct OverlapHit {
  ColliderId collider;
  BodyId body;
  uint64_t user = 0;
};

}  // namespace wm
