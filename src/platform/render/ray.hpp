#pragma once
// A half-line in world space: what a camera casts through a point of its view.
#include "platform/core/math.hpp"

namespace wm {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace wm
