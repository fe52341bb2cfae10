// The capsule clearance formulas: exact against a plain search along the capsule's axis,
// and never clear where Bullet finds the shapes overlapping (a move skips Bullet's contact
// test on their word).
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/physics/internal/capsule_clearance.hpp"

namespace wm::test {
namespace {

struct Random {
  uint32_t state = 12345;
  float operator()(float lo, float hi) {
    state = 1664525u * state + 1013904223u;
    return lo + (hi - lo) * float(state >> 8) / float(1u << 24);
  }
  btQuaternion Rotation() {
    btVector3 axis((*this)(-1, 1), (*this)(-1, 1), (*this)(-1, 1));
    if (axis.length2() < 1e-4f) axis = btVector3(0, 1, 0);
    return btQuaternion(axis.normalized(), (*this)(0, 6.283f));
  }
};

float BulletDistance(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  btGjkPairDetector gjk(&a, &b, &simplex, &epa);
  btDiscreteCollisionDetectorInterface::ClosestPointInput input;
  input.m_transformA = ta;
  input.m_transformB = tb;
  btPointCollector result;
  gjk.getClosestPoints(input, result, nullptr);
  return result.m_hasResult ? result.m_distance : INFINITY;
}

// The distance from a point to the shape (box, sphere or capsule).
double PointDistance(const btConvexShape& shape, const btTransform& pose, const btVector3& point) {
  btVector3 local = pose.invXform(point);
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      double sum = 0;
      for (int i = 0; i < 3; ++i) {
        double out = std::max(0.0, std::abs(double(local[i])) - h[i]);
        sum += out * out;
      }
      return std::sqrt(sum);
    }
    case SPHERE_SHAPE_PROXYTYPE: return local.length() - static_cast<const btSphereShape&>(shape).getRadius();
    default: {
      auto& capsule = static_cast<const btCapsuleShape&>(shape);
      double y = std::clamp(double(local.y()), -double(capsule.getHalfHeight()), double(capsule.getHalfHeight()));
      return (local - btVector3(0, btScalar(y), 0)).length() - capsule.getRadius();
    }
  }
}

// The distance along the segment is convex: a ternary search finds its least value.
double SearchedClearance(const btVector3& a, const btVector3& b, float radius, const btConvexShape& shape,
                         const btTransform& pose) {
  auto at = [&](double t) { return PointDistance(shape, pose, a + (b - a) * btScalar(t)); };
  double lo = 0, hi = 1;
  for (int i = 0; i < 100; ++i) {
    double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (at(m1) < at(m2)) hi = m2;
    else lo = m1;
  }
  return std::min({at(0), at(1), at(0.5 * (lo + hi))}) - radius;
}

TEST(CapsuleClearance, ExactWhereApartAndNeverClearWhereBulletOverlaps) {
  enum Kind { kBox, kSphere, kCapsule, kKinds };
  Random rnd;
  int separated[kKinds] = {}, overlapping[kKinds] = {};
  for (int trial = 0; trial < 3000; ++trial) {  // a thousand of each kind
    int kind = trial % kKinds;
    SCOPED_TRACE(trial);
    // The moving capsule, tilted at random (controllers stand upright, the formula need not).
    float radius = rnd(0.2f, 0.5f), half = rnd(0.0f, 0.8f);
    btCapsuleShape capsule(radius, 2 * half);
    btTransform capsulePose(rnd.Rotation(), btVector3(0, 0, 0));
    btVector3 a = capsulePose(btVector3(0, -half, 0)), b = capsulePose(btVector3(0, half, 0));

    std::unique_ptr<btConvexShape> shape;
    if (kind == kBox) {
      auto box = std::make_unique<btBoxShape>(btVector3(rnd(0.05f, 2), rnd(0.05f, 2), rnd(0.05f, 2)));
      box->setMargin(0);  // Bullet's box exactly, not rounded at the edges
      shape = std::move(box);
    } else if (kind == kSphere) {
      shape = std::make_unique<btSphereShape>(rnd(0.05f, 1));
    } else {
      shape = std::make_unique<btCapsuleShape>(rnd(0.1f, 0.5f), rnd(0.0f, 2.0f));
    }
    btTransform pose(rnd.Rotation(), btVector3(rnd(-1.5f, 1.5f), rnd(-1.5f, 1.5f), rnd(-1.5f, 1.5f)));

    float bullet = BulletDistance(capsule, capsulePose, *shape, pose);
    float clearance = physics::CapsuleClearance(a, b, radius, *shape, pose);
    if (bullet > 1e-3f) {
      ++separated[kind];
      EXPECT_NEAR(clearance, SearchedClearance(a, b, radius, *shape, pose), 1e-5f);
      EXPECT_LE(clearance, bullet + 1e-5f);  // its search stops a little early, never short
    } else if (bullet < -1e-4f) {
      ++overlapping[kind];
      EXPECT_LT(clearance, -5e-5f);
    }
  }
  for (int k = 0; k < kKinds; ++k) {
    EXPECT_GT(separated[k], 300) << k;
    EXPECT_GT(overlapping[k], 150) << k;
  }
}

TEST(CapsuleClearance, CompoundsTakeTheNearestChildAndMeshesAreUnknown) {
  btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
  btSphereShape ball(0.25f);
  btCompoundShape compound(false);
  compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(-3, 0, 0)), &box);
  compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(2, 0, 0)), &ball);
  btTransform pose(btQuaternion::getIdentity(), btVector3(0, 0, 0));
  // A capsule of radius 0.5 around x = 0.5 .. 1 on the axis: the ball is 0.75 away, the box 2.
  btVector3 a(0.5f, 0, 0), b(1, 0, 0);
  EXPECT_NEAR(physics::CapsuleClearance(a, b, 0.5f, compound, pose), 0.25f, 1e-5f);

  btEmptyShape empty;
  EXPECT_TRUE(std::isinf(physics::CapsuleClearance(a, b, 0.5f, empty, pose)));
  EXPECT_GT(physics::CapsuleClearance(a, b, 0.5f, empty, pose), 0.0f);
  btStaticPlaneShape plane(btVector3(0, 1, 0), 0);  // no formula: never called clear
  EXPECT_LT(physics::CapsuleClearance(a, b, 0.5f, plane, pose), -1e30f);
}

}  // namespace
}  // namespace wm::test
