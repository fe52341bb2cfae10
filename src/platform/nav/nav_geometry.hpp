#pragma once
// Triangles a navigation mesh is baked from, in world space: the scene's navigation-static colliders.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/math.hpp"

namespace wm {

struct NavMeshSettings;

// Limits a bake checks before any work, so that broken content (a floor a thousand kilometres
// wide, a position of 1e30) fails at once with a message instead of freezing the game for
// minutes or overflowing the voxel grid's integer sizes.
// Every vertex within ±10 km of the origin: far beyond any level, well inside the range where
// the grid's sizes fit an int.
inline constexpr float kNavMaxCoordinate = 1e4f;
// Voxel columns in the grid (2^22, about 200 m × 200 m at 0.1 m cells). At this size a carvable
// bake takes about half a second and a single-tile bake about two (release build); the time grows
// with the area, and a game bakes while its scene loads.
inline constexpr double kNavMaxCells = 4194304.0;
// Tiles of a carvable bake (each costs a cache entry and a rebuild pass): 1024 is the cell limit
// in 64-cell tiles.
inline constexpr double kNavMaxTiles = 1024.0;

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

// Empty when the vertices from `firstVertex` on stay within the limits above for `settings`:
// coordinates, voxel columns and (for a carvable bake) tiles; otherwise what is over which limit.
std::string CheckBakeSize(const NavGeometry& geometry, const NavMeshSettings& settings, size_t firstVertex = 0);

}  // namespace wm
