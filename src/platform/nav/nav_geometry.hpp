#pragma once
// Triangles a navigation mesh is baked from, in world space: the scene's navigation-static colliders.
#include <vector>

#include "platform/core/math.hpp"

namespace wm {

struct NavGeometry {
  std::vector<Vec3> vertices;
  // Three per triangle, wound so that Cross(b - a, c - a) points out of the solid (up for a floor).
  // Only triangles facing up within the agent's slope are walkable; the rest still block.
  std::vector<int> indices;

  void AddTriangle(Vec3 a, Vec3 b, Vec3 c);
  // A solid box: 12 outward-facing triangles.
  void AddBox(Vec3 centre, Vec3 halfExtents, Quat rotation = Quat::Identity());
  // Appends another mesh, given in its own local space, placed by `position` and `rotation`.
  void AddMesh(const std::vector<Vec3>& localVertices, const std::vector<int>& localIndices, Vec3 position,
               Quat rotation = Quat::Identity(), Vec3 scale = Vec3::One());

  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
  bool Empty() const { return indices.empty(); }
};

}  // namespace wm
