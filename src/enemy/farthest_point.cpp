/*
 * A single pass keeps the best distance so far; starting it at -1 lets a point at distance 0 win.
 */
#include "enemy/farthest_point.hpp"

int FarthestPointIndex(wm::Vec3 from, std::span<const wm::Vec3> points) {
  int best = -1;
  float bestDistance = -1;
  for (size_t i = 0; i < points.size(); ++i) {
    float d = wm::Distance(from, points[i]);
    if (d > bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}
