#pragma once
// Ray casts and overlaps against the current world's physics, answered in colliders.
// Triggers are ignored unless asked for. Results reflect the last physics step (plus
// colliders added since): move something and query in the same frame, and it is not yet there.
#include <span>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/physics/physics_ids.hpp"
#include "platform/physics/physics_query.hpp"

namespace wm {

class Collider;
class Rigidbody;

class Physics {
 public:
  // Named inside Physics: wm::RaycastHit is the simulation's own, in physics ids.
  struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider rides, if any
    Vec3 point;
    Vec3 normal;
    float distance = 0;
  };

  // The closest hit within `maxDistance` along `direction` (need not be unit length).
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask, RaycastHit& hit,
                      QueryTriggers triggers = QueryTriggers::Ignore);
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = 1e6f, LayerMask layerMask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::Ignore);
  // Every hit, nearest first, into the caller's array; with more hits than room, the nearest.
  static int RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                        std::span<RaycastHit> out, QueryTriggers triggers = QueryTriggers::Ignore);
  // Colliders overlapping the sphere, in a stable order (creation slots); `out` is refilled.
  static int OverlapSphere(Vec3 center, float radius, LayerMask layerMask, std::vector<Collider*>& out,
                           QueryTriggers triggers = QueryTriggers::Ignore);

  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  static Vec3 Gravity();
  static void SetGravity(Vec3 g);
};

}  // namespace wm
