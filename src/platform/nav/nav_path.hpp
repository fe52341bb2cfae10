#pragma once
// A path over the navigation mesh: its corners, from the snapped start to where it ends.
#include <vector>

#include "platform/core/math.hpp"

namespace wm {

struct NavPath {
  enum class Status {
    Complete,  // ends on the polygon that holds the snapped end point
    Partial,   // ends at the reachable point nearest the end (a blocked door, an island, a search limit)
    Invalid,   // the start or the end is not within the snap box of the mesh; no corners
  };

  Status status = Status::Invalid;
  // The start point snapped to the mesh, then every corner where the path turns, then its last point.
  std::vector<Vec3> corners;

  bool IsComplete() const { return status == Status::Complete; }
  // Sum of the straight segments between corners.
  float Length() const;
};

}  // namespace wm
