/*
 * Registers a sphere collider and supplies its shape and its triangles.
 */
#include "platform/physics/components/sphere_collider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics/components/primitive_triangles.hpp"

namespace wm {

WM_REGISTER_COMPONENT(SphereCollider) { r.Field("radius", &SphereCollider::radius); }

// A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, -3, 2) gives 1.5.
ColliderShape SphereCollider::Shape(Vec3 s, ShapeScratch&) const {
  return Sphere{radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)})};
}

void SphereCollider::AppendLocalTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
  physics_detail::AppendCapsuleTriangles(center, radius, 0, vertices, indices);
}

}  // namespace wm
