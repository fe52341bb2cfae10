/*
 * Boxes take their shape from `size`, halved into half extents.
 */
#include "platform/physics/components/box_collider.hpp"

#include <cmath>

#include "platform/physics/components/primitive_triangles.hpp"

namespace wm {

WM_REGISTER_COMPONENT(BoxCollider) { r.Field("size", &BoxCollider::size); }

ColliderShape BoxCollider::Shape(Vec3 scale, ShapeScratch&) const {
  // Taking absolute values keeps a mirrored object valid: size (1, 2, 1) at scale (-2, 1, 1) gives
  // half extents (1, 1, 0.5).
  Vec3 half = Scale(size, scale) * 0.5f;
  return Box{{std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)}};
}

void BoxCollider::AppendLocalTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
  physics_detail::AppendBoxTriangles(center, size * 0.5f, vertices, indices);
}

}  // namespace wm
