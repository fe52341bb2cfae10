#pragma once
// The house's navigation mesh straight on Recast and Detour: one tile, watershed regions.
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.hpp"

namespace wm::house {

class DirectNav {
 public:
  // Gathers the static boxes' triangles and bakes them; throws when a Recast or Detour step fails.
  DirectNav();
  ~DirectNav();
  DirectNav(const DirectNav&) = delete;
  DirectNav& operator=(const DirectNav&) = delete;

  // The nearest mesh point within the snap box.
  std::optional<Vec3> Nearest(Vec3 point) const;
  // findNearestPoly twice, findPath, findStraightPath; refills `corners` (its capacity is kept).
  // True when the path ends on the polygon of the snapped end.
  bool FindPath(Vec3 start, Vec3 end, std::vector<Vec3>& corners) const;
  int Polygons() const;

 private:
  struct State;
  std::unique_ptr<State> m;
};

}  // namespace wm::house
