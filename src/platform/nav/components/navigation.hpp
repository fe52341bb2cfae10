#pragma once
// Queries on the current world's navigation mesh. Without a mesh they find nothing.
#include "platform/core/math.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_path.hpp"

namespace wm {

class Navigation {
 public:
  // False when no path could be made (Invalid); a Partial path counts as found.
  static bool CalculatePath(Vec3 from, Vec3 to, NavPath& path);
  // The nearest mesh point within `maxDistance` (a box of that half size) of `position`.
  static bool SamplePosition(Vec3 position, float maxDistance, NavHit& hit);
  // The nearest mesh boundary within `radius` of `position`.
  static bool FindClosestEdge(Vec3 position, float radius, NavHit& hit);
  // Walks the mesh from `from` toward `to`; true when an edge blocks the way.
  static bool Raycast(Vec3 from, Vec3 to, NavRaycastHit& hit);
};

}  // namespace wm
