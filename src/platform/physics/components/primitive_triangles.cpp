#include "platform/physics/components/primitive_triangles.hpp"

#include <cmath>

namespace wm::physics_detail {

void AppendBoxTriangles(Vec3 center, Vec3 h, std::vector<Vec3>& vertices, std::vector<int>& indices) {
  const int base = static_cast<int>(vertices.size());
  for (int i = 0; i < 8; ++i)
    vertices.push_back(center + Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
  // Two triangles per face, corners by bit: x = 1, y = 2, z = 4.
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  for (const auto& f : kFaces)
    for (int t : {f[0], f[1], f[2], f[0], f[2], f[3]}) indices.push_back(base + t);
}

void AppendCapsuleTriangles(Vec3 center, float radius, float halfCylinder, std::vector<Vec3>& vertices,
                            std::vector<int>& indices) {
  constexpr int kSegments = 12, kRings = 6;  // rings from pole to pole, even so the equator splits
  const int base = static_cast<int>(vertices.size());
  for (int r = 0; r <= kRings; ++r) {
    const float theta = kPi * r / kRings;  // 0 at the top pole
    const float y = std::cos(theta) * radius + (r <= kRings / 2 ? halfCylinder : -halfCylinder);
    const float ring = std::sin(theta) * radius;
    for (int s = 0; s < kSegments; ++s) {
      const float phi = 2 * kPi * s / kSegments;
      vertices.push_back(center + Vec3{std::cos(phi) * ring, y, std::sin(phi) * ring});
    }
    if (r == kRings / 2 && halfCylinder > 0) {  // the equator twice: the cylinder's two rims
      for (int s = 0; s < kSegments; ++s) {
        const float phi = 2 * kPi * s / kSegments;
        vertices.push_back(center + Vec3{std::cos(phi) * ring, -halfCylinder, std::sin(phi) * ring});
      }
    }
  }
  const int rows = static_cast<int>(vertices.size() - base) / kSegments;
  for (int r = 0; r + 1 < rows; ++r)
    for (int s = 0; s < kSegments; ++s) {
      const int a = base + r * kSegments + s, b = base + r * kSegments + (s + 1) % kSegments;
      const int c = a + kSegments, d = b + kSegments;
      for (int t : {a, b, d, a, d, c}) indices.push_back(t);
    }
  // Degenerate slivers at the poles are harmless to the bake.
}

}  // namespace wm::physics_detail
