/*
 * Builds an upright capsule from radius and height, for physics with scale applied and for
 * navigation without it.
 */
#include "platform/physics/components/capsule_collider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics/components/primitive_triangles.hpp"

namespace wm {

WM_REGISTER_COMPONENT(CapsuleCollider) {
  r.Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
}

ColliderShape CapsuleCollider::Shape(Vec3 s, ShapeScratch&) const {
  const float r = radius * std::max(std::fabs(s.x), std::fabs(s.z));
  // The floor of 2 * r leaves a sphere: radius 0.5, height 2 at scale (1, 1, 3) gives r 1.5 and
  // height 3.
  return Capsule{r, std::max(height * std::fabs(s.y), 2 * r)};
}

void CapsuleCollider::AppendLocalTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
  physics_detail::AppendCapsuleTriangles(center, radius, std::max(0.0f, height * 0.5f - radius), vertices, indices);
}

}  // namespace wm
