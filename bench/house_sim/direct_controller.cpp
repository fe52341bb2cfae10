/*
 * Moves a capsule through a Bullet world by sweeping it along its motion, stopping short of what
 * it hits and sliding the remainder along the surface. Sweep decides which hits count, Clip
 * removes the part of a vector that presses into a plane, and MoveAndSlide loops over both. The
 * position lives in m_centre during the loop and reaches the collision object once at the end.
 */
#include "direct_controller.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "workload.hpp"

namespace wm::house {
namespace {

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Expects a unit normal. For v (3, -4, 0) and plane (0, 1, 0) the dot product is -4 and the result
// is (3, 0, 0); a vector already leaving the plane is returned unchanged.
Vec3 Clip(Vec3 v, Vec3 plane) {
  const float d = Dot(v, plane);
  return d < 0.0f ? v - plane * d : v;
}

// The nearest static or kinematic hit that opposes the motion.
struct Sweep : btCollisionWorld::ConvexResultCallback {
  Sweep(const btCollisionObject* self, uint32_t blockers, const btVector3& dir)
      : self(self), blockers(blockers), dir(dir) {}

  // One-sided: agents take no contacts (mask none), yet block the player.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // The capsule's own object is skipped, since the sweep starts inside it.
    return proxy->m_clientObject != self && (uint32_t(proxy->m_collisionFilterGroup) & blockers) != 0;
  }

  // Returning the unchanged fraction discards a hit and lets the search go on; a smaller one
  // shortens the sweep to that hit.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const btCollisionObject* o = r.m_hitCollisionObject;
    if (!o->isStaticOrKinematicObject()) return m_closestHitFraction;  // boxes are pushed, not met
    const btVector3 n = normalInWorld ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(dir) > -1e-4f) return m_closestHitFraction;  // grazing a surface slid along
    m_closestHitFraction = r.m_hitFraction;
    normal = n;
    return m_closestHitFraction;
  }

  const btCollisionObject* self;
  uint32_t blockers;
  btVector3 dir;
  btVector3 normal{0, 0, 0};
};

constexpr float kMinMove = 1e-5f;

}  // namespace

// Bullet's capsule height excludes the two caps, so height 1.8 with radius 0.3 leaves a middle
// part of 1.2.
DirectController::DirectController(btCollisionWorld& world, Vec3 centre, float radius, float height, int group,
                                   int contactMask, uint32_t blockers)
    : m_world(world),
      m_shape(std::make_unique<btCapsuleShape>(radius, height - 2.0f * radius)),
      m_object(std::make_unique<btCollisionObject>()),
      m_blockers(blockers),
      m_centre(centre) {
  m_object->setCollisionShape(m_shape.get());
  m_object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
  m_object->forceActivationState(DISABLE_DEACTIVATION);
  m_object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  m_world.addCollisionObject(m_object.get(), group, contactMask);
}

// The world holds a raw pointer to the object, so it is taken out before the members are freed,
// and the world must outlive this controller.
DirectController::~DirectController() { m_world.removeCollisionObject(m_object.get()); }

Vec3 DirectController::MoveAndSlide(Vec3 velocity, float dt, Vec3 up, int maxSlides, float floorMaxAngle) {
  // The angle is in degrees. At 45 the cosine is about 0.707, and a surface whose normal has an up
  // part between -0.707 and 0.707 is handled as a wall.
  const float floorCos = std::cos(floorMaxAngle * kDegToRad);
  Vec3 motion = velocity * dt;
  Vec3 lastPlane;
  bool haveLast = false;
  for (int i = 0; i < maxSlides; ++i) {
    const float length = motion.Length();
    if (length < kMinMove) break;
    const Vec3 dir = motion / length;
    // Look one skin further, and stop a skin short, so the next sweep starts clear.
    const float reach = length + kPlayerSkin;
    const btVector3 from = ToBt(m_centre);
    Sweep hit(m_object.get(), m_blockers, ToBt(dir));
    m_world.convexSweepTest(m_shape.get(), btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), from + ToBt(dir * reach)), hit);
    if (!hit.hasHit()) {
      m_centre += motion;
      break;
    }
    // With a length of 0.10 and a skin of 0.01, a hit at half of the 0.11 reach gives 0.055 - 0.01
    // = 0.045 of travel. Already inside the skin, the clamp gives zero, not a step back.
    const float travel = std::clamp(hit.m_closestHitFraction * reach - kPlayerSkin, 0.0f, length);
    m_centre += dir * travel;
    const Vec3 n = FromBt(hit.normal);
    const float upness = Dot(n, up);
    // Too steep to stand on: a wall, slid along level so the capsule never climbs it.
    Vec3 plane = n;
    if (upness < floorCos && upness > -floorCos) {
      const Vec3 flat = (n - up * upness).Normalized();
      if (flat != Vec3{}) plane = flat;
    }
    Vec3 slid = Clip(motion - dir * travel, plane);
    // Clipping against the new plane can turn the motion back into the previous one, and sliding
    // on each in turn would jitter between them.
    if (haveLast && Dot(slid, lastPlane) < -1e-6f) {
      // Into a corner: follow the crease of the two surfaces.
      const Vec3 crease = Cross(lastPlane, plane).Normalized();
      slid = crease * Dot(slid, crease);
      velocity = crease * Dot(velocity, crease);
    } else {
      velocity = Clip(velocity, plane);
    }
    lastPlane = plane;
    haveLast = true;
    motion = slid;
  }
  m_object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(m_centre)));
  // Refreshes the broadphase box, so that other queries find the capsule at its new place.
  m_world.updateSingleAabb(m_object.get());
  return velocity;
}

}  // namespace wm::house
