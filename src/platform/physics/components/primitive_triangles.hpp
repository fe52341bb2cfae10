#pragma once
// Internal to the physics components: coarse triangles of primitive shapes for baking.
// Winding is fixed by the caller (convex shapes face away from their centre).
#include <vector>

#include "platform/core/math.hpp"

namespace wm::physics_detail {

void AppendBoxTriangles(Vec3 center, Vec3 halfExtents, std::vector<Vec3>& vertices, std::vector<int>& indices);
// Two hemispheres `halfCylinder` above and below the centre joined by a cylinder; a sphere when 0.
void AppendCapsuleTriangles(Vec3 center, float radius, float halfCylinder, std::vector<Vec3>& vertices,
                            std::vector<int>& indices);

}  // namespace wm::physics_detail
