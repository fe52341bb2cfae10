/*
 * Measures from the capsule's core segment to the other shape's core and takes the radii off after
 * the square root, so a negative result means overlap with the measured shape. Boxes are handled
 * in their own frame by a piecewise minimum, spheres and capsules share one segment routine, and
 * compounds recurse into their children.
 */
#include "platform/physics/internal/capsule_clearance.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wm::physics {

namespace {

constexpr float kUnknown = -std::numeric_limits<float>::infinity();

// Squared distance from segment p + t d (t in [0, 1]) to the box |x_i| <= h_i. The distance
// is convex in t and quadratic between the t where the segment crosses a face plane, so
// the minimum of each piece is exact.
float SegmentBoxDistanceSq(const btVector3& p, const btVector3& d, const btVector3& h) {
  float cuts[8] = {0.0f, 1.0f};
  int n = 2;
  for (int i = 0; i < 3; ++i) {
    // Parallel to these two faces: no crossing to cut at, and the division below would be by zero.
    if (d[i] == 0.0f) continue;
    for (float face : {-h[i], h[i]}) {
      float t = (face - p[i]) / d[i];
      if (t > 0.0f && t < 1.0f) cuts[n++] = t;
    }
  }
  for (int i = 1; i < n; ++i)  // at most eight
    for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
  auto distanceSq = [&](float t) {
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
      float x = p[i] + t * d[i];
      float out = std::max(std::abs(x) - h[i], 0.0f);
      sum += out * out;
    }
    return sum;
  };
  float best = distanceSq(0.0f);
  for (int k = 0; k + 1 < n; ++k) {
    float lo = cuts[k], hi = cuts[k + 1];
    float mid = 0.5f * (lo + hi);
    // On this piece each coordinate stays inside, above or below its slab.
    float num = 0.0f, den = 0.0f;
    // Only outside coordinates count; the sum of their (p + t d - face)^2 is smallest at t = -num
    // / den. With h = (1, 1, 1), p = (-3, 2, 0), d = (4, 0, 0), the first piece is [0, 0.5], num =
    // -8 and den = 16, so t = 0.5 and the squared distance is 1.
    for (int i = 0; i < 3; ++i) {
      float x = p[i] + mid * d[i];
      if (std::abs(x) <= h[i]) continue;
      float face = x > 0.0f ? h[i] : -h[i];
      num += (p[i] - face) * d[i];
      den += d[i] * d[i];
    }
    // den is 0 when the piece lies inside the box or runs parallel to the faces it is outside of;
    // the distance is then constant, so the midpoint serves.
    float t = den > 0.0f ? std::clamp(-num / den, lo, hi) : mid;
    best = std::min({best, distanceSq(t), distanceSq(hi)});
  }
  return best;
}

// Squared distance between segments p1-q1 and p2-q2.
float SegmentSegmentDistanceSq(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
  btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = d1.length2(), e = d2.length2(), f = d2.dot(r);
  float s = 0.0f, t = 0.0f;
  if (a <= 1e-12f && e <= 1e-12f) return r.length2();
  if (a <= 1e-12f) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = d1.dot(r);
    if (e <= 1e-12f) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = d1.dot(d2);
      float denom = a * e - b * b;
      // Parallel segments start from s = 0, and clamping t corrects s. For (0,0,0)-(2,0,0) and
      // (3,1,0)-(5,1,0), t = -1.5 becomes 0 and s becomes 1: squared distance 2.
      s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

}  // namespace

float CapsuleClearance(const btVector3& a, const btVector3& b, float radius, const btCollisionShape& shape,
                       const btTransform& pose) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      btVector3 p = pose.invXform(a);
      return std::sqrt(SegmentBoxDistanceSq(p, pose.invXform(b) - p, h)) - radius;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btVector3& c = pose.getOrigin();
      float reach = radius + static_cast<const btSphereShape&>(shape).getRadius();
      // The centre given twice is a zero-length segment, which takes the point branch.
      return std::sqrt(SegmentSegmentDistanceSq(a, b, c, c)) - reach;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto& capsule = static_cast<const btCapsuleShape&>(shape);
      btVector3 axis(0, 0, 0);
      axis[capsule.getUpAxis()] = capsule.getHalfHeight();
      float reach = radius + capsule.getRadius();
      return std::sqrt(SegmentSegmentDistanceSq(a, b, pose(-axis), pose(axis))) - reach;
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
      auto& compound = static_cast<const btCompoundShape&>(shape);
      float nearest = std::numeric_limits<float>::infinity();
      // One child without a formula makes the whole compound unknown, so the search stops there;
      // without children the result stays infinity.
      for (int i = 0; i < compound.getNumChildShapes() && nearest > kUnknown; ++i)
        nearest = std::min(nearest, CapsuleClearance(a, b, radius, *compound.getChildShape(i),
                                                     pose * compound.getChildTransform(i)));
      return nearest;
    }
    case EMPTY_SHAPE_PROXYTYPE: return std::numeric_limits<float>::infinity();
    default: return kUnknown;
  }
}

}  // namespace wm::physics
