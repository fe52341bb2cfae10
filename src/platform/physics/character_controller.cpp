// Capsule character controllers: collide-and-slide on Bullet convex sweeps.
//
// A move keeps the capsule `skinWidth` away from what it touches, so every sweep starts
// clear of the surfaces around it; hits that do not oppose the motion (grazing a wall
// while sliding along it) are ignored. Dynamic bodies never block: they are noted during
// the sweeps and pushed afterwards.
#include <algorithm>
#include <cmath>

#include "platform/physics/internal/capsule_clearance.hpp"
#include "platform/physics/internal/world_state.hpp"
#include "platform/physics/physics_world.hpp"

namespace wm {

using namespace physics;

namespace {

// Sweeps of one move: each moves to the next surface and slides the rest along it. Four
// cover a floor, two walls of a corner and a ceiling; motion still left after that is
// dropped for this frame rather than sweeping on.
constexpr int kSlideIterations = 4;
// Push-out passes before a move, for the same reason: a capsule overlapping more surfaces
// than this is left to the next move.
constexpr int kDepenetrationIterations = 4;
// Below these lengths (metres) a move or an overlap is rounding, not motion.
constexpr float kMinMove = 1e-5f;
constexpr float kMinPenetration = 1e-4f;

Vec3 Clip(Vec3 v, Vec3 plane) {
  float d = Dot(v, plane);
  return d < 0.0f ? v - plane * d : v;
}

using Impl = PhysicsWorld::Impl;

// What blocks a controller: colliders on layers its own layer collides with, except
// triggers (the only objects without contact response), dynamic bodies and itself. Only
// the flags are read, which Bullet has just loaded.
bool Blocks(const btBroadphaseProxy* proxy, const btCollisionObject* self, LayerMask blocks) {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return o != self && (LayerMask(proxy->m_collisionFilterGroup) & blocks) && o->hasContactResponse();
}

// What the capsule can be pushed out of: what blocks it, except dynamic bodies (it pushes
// those instead; controllers are kinematic objects).
bool PushesOut(const btBroadphaseProxy* proxy, const btCollisionObject* self, LayerMask blocks) {
  return Blocks(proxy, self, blocks) &&
         static_cast<const btCollisionObject*>(proxy->m_clientObject)->isStaticOrKinematicObject();
}

struct Push {
  int body;
  Vec3 direction;
};

struct SweepHit {
  bool hit = false;
  float distance = 0.0f;
  Vec3 normal;
  Vec3 point;
};

class SweepCallback : public btCollisionWorld::ConvexResultCallback {
 public:
  // Dynamic bodies one sweep can push; the ninth and later of a crowd are passed through
  // unpushed this move (the capsule is not stopped by dynamic bodies either way).
  static constexpr int kMaxPushes = 8;

  SweepCallback(const Impl& w, const btCollisionObject* self, LayerMask blocks, const btVector3& dir)
      : m_world(w), m_self(self), m_blocks(blocks), m_dir(dir) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(proxy, m_self, m_blocks); }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const btCollisionObject* o = r.m_hitCollisionObject;
    int child = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1 ? r.m_localShapeInfo->m_triangleIndex : -1;
    int slot = m_world.ColliderOf(o, child);
    if (slot < 0 || !(LayerBit(m_world.colliders[slot].layer) & m_blocks)) return m_closestHitFraction;
    btVector3 n = normalInWorld ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(m_dir) > -1e-4f) return m_closestHitFraction;
    if (Impl::IsDynamic(o)) {
      if (pushCount < kMaxPushes) pushes[pushCount++] = {Impl::Slot(o), r.m_hitFraction};
      return m_closestHitFraction;
    }
    m_closestHitFraction = r.m_hitFraction;
    normal = FromBt(n);
    point = FromBt(normalInWorld ? r.m_hitPointLocal : o->getWorldTransform() * r.m_hitPointLocal);
    return m_closestHitFraction;
  }

  struct Candidate {
    int body;
    float fraction;
  };
  Candidate pushes[kMaxPushes];
  int pushCount = 0;
  Vec3 normal;
  Vec3 point;

 private:
  const Impl& m_world;
  const btCollisionObject* m_self;
  LayerMask m_blocks;
  btVector3 m_dir;
};

// The normal of the surface under a point, seen by a short ray down.
class GroundProbe : public btCollisionWorld::ClosestRayResultCallback {
 public:
  GroundProbe(const Impl& w, const btCollisionObject* self, LayerMask blocks, const btVector3& from,
              const btVector3& to)
      : ClosestRayResultCallback(from, to), m_world(w), m_self(self), m_blocks(blocks) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return PushesOut(proxy, m_self, m_blocks); }

 private:
  const Impl& m_world;
  const btCollisionObject* m_self;
  LayerMask m_blocks;
};

// The deepest overlap of the capsule with something that blocks it.
class PenetrationProbe : public btCollisionWorld::ContactResultCallback {
 public:
  PenetrationProbe(const Impl& w, const btCollisionObject* self, LayerMask blocks)
      : m_world(w), m_self(self), m_blocks(blocks) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return PushesOut(proxy, m_self, m_blocks); }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    float d = cp.getDistance();
    if (d >= depth) return 0;
    bool selfIs0 = w0->getCollisionObject() == m_self;
    const btCollisionObject* other = selfIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
    int slot = m_world.ColliderOf(other, selfIs0 ? i1 : i0);
    if (slot < 0 || !(LayerBit(m_world.colliders[slot].layer) & m_blocks)) return 0;
    depth = d;
    // The normal points from the second object toward the first.
    normal = FromBt(selfIs0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
    return 0;
  }

  float depth = -kMinPenetration;
  Vec3 normal;

 private:
  const Impl& m_world;
  const btCollisionObject* m_self;
  LayerMask m_blocks;
};

// Whether anything the capsule is pushed out of may reach into it as deep as the probe
// looks: the probe's candidates, measured by formula. Clear in the common case (walking a
// skin above the floor), which spares Bullet's contact test a narrowphase per neighbour.
class OverlapCheck : public btBroadphaseAabbCallback {
 public:
  OverlapCheck(const btCollisionObject* self, LayerMask blocks, const btCapsuleShape& capsule, const btVector3& centre)
      : m_self(self), m_blocks(blocks), m_radius(capsule.getRadius()) {
    btVector3 half(0, capsule.getHalfHeight(), 0);
    m_a = centre - half;
    m_b = centre + half;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (mayOverlap || !PushesOut(proxy, m_self, m_blocks)) return true;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Half the probe's depth: room for Bullet's rounding.
    if (CapsuleClearance(m_a, m_b, m_radius, *o->getCollisionShape(), o->getWorldTransform()) < -0.5f * kMinPenetration)
      mayOverlap = true;
    return true;
  }

  bool mayOverlap = false;

 private:
  const btCollisionObject* m_self;
  LayerMask m_blocks;
  float m_radius;
  btVector3 m_a, m_b;
};

// One move of one controller.
class Mover {
 public:
  Mover(Impl& w, ControllerSlot& c, Vec3 up, float floorMaxAngle)
      : m_world(w), m_c(c), m_up(up), m_floorCos(std::cos(floorMaxAngle * kDegToRad)),
        m_blocks(w.layerMasks[c.def.layer]) {}

  Vec3& Position() { return m_c.def.position; }

  void Depenetrate() {
    if (!MayOverlap()) {
      // All the probe would have done is write the capsule's bounds, which are current
      // except right after it entered the world.
      if (!m_c.placed) m_world.PlaceController(m_c);
      return;
    }
    for (int i = 0; i < kDepenetrationIterations; ++i) {
      m_world.PlaceController(m_c);
      PenetrationProbe probe(m_world, m_c.object.get(), m_blocks);
      m_world.world.contactTest(m_c.object.get(), probe);
      if (probe.depth >= -kMinPenetration) break;
      Position() += probe.normal * -probe.depth;
    }
  }

  // The capsule's own pose is current: every change of position, centre or size places it.
  bool MayOverlap() {
    btTransform pose(btQuaternion::getIdentity(), ToBt(Position() + m_c.def.center));
    btVector3 lo, hi;
    m_c.shape->getAabb(pose, lo, hi);
    OverlapCheck check(m_c.object.get(), m_blocks, *m_c.shape, pose.getOrigin());
    m_world.broadphase.aabbTest(lo, hi, check);
    return check.mayOverlap;
  }

  // Sweeps `distance` along `dir` (unit), looking one skin width further.
  SweepHit Sweep(Vec3 dir, float distance) {
    float reach = distance + m_c.def.skinWidth;
    btVector3 from = ToBt(Position() + m_c.def.center);
    btVector3 to = from + ToBt(dir * reach);
    SweepCallback cb(m_world, m_c.object.get(), m_blocks, ToBt(dir));
    m_world.world.convexSweepTest(m_c.shape.get(), btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), cb);
    for (int i = 0; i < cb.pushCount; ++i)
      if (cb.pushes[i].fraction <= cb.m_closestHitFraction) NotePush(cb.pushes[i].body, dir);
    SweepHit hit;
    if (cb.hasHit()) {
      hit.hit = true;
      hit.distance = cb.m_closestHitFraction * reach;
      hit.normal = cb.normal;
      hit.point = cb.point;
    }
    return hit;
  }

  // A capsule coming down on a ledge's edge touches it at a slant; what counts is the
  // face just past the edge, which a short ray finds.
  // Edges higher than `maxHeight` (along up) are not landed on.
  bool LandsOnFloor(const SweepHit& hit, float maxHeight) {
    // Only contacts under the lower cap count; the sides of the capsule touch walls.
    Vec3 lowerCap = Position() + m_c.def.center - m_up * (0.5f * m_c.def.height - m_c.def.radius);
    if (Dot(hit.normal, m_up) < 0.1f || Dot(hit.point - lowerCap, m_up) > -0.01f ||
        Dot(hit.point, m_up) > maxHeight)
      return false;
    Vec3 inward = -(hit.normal - m_up * Dot(hit.normal, m_up)).Normalized();
    btVector3 from = ToBt(hit.point + inward * 0.01f + m_up * 0.05f);
    btVector3 to = ToBt(hit.point + inward * 0.01f - m_up * 0.05f);
    GroundProbe probe(m_world, m_c.object.get(), m_blocks, from, to);
    m_world.world.rayTest(from, to, probe);
    return probe.hasHit() && Dot(FromBt(probe.m_hitNormalWorld), m_up) >= m_floorCos;
  }

  // Moves up to `distance` straight along `dir`; returns how far it got.
  float Advance(Vec3 dir, float distance) {
    SweepHit hit = Sweep(dir, distance);
    float travel = hit.hit ? std::clamp(hit.distance - m_c.def.skinWidth, 0.0f, distance) : distance;
    Position() += dir * travel;
    return travel;
  }

  // Collide and slide. `velocity`, when given, loses what presses into each surface hit.
  // `stopOnFloor` ends the motion on the first floor (a fall lands; it does not creep
  // down a walkable slope), edges up to `maxLanding` high included.
  void Slide(Vec3 motion, int iterations, MoveFlags& flags, Vec3* velocity, bool stopOnFloor,
             float maxLanding = INFINITY) {
    Vec3 lastPlane;
    bool haveLast = false;
    for (int i = 0; i < iterations; ++i) {
      float len = motion.Length();
      if (len < kMinMove) break;
      Vec3 dir = motion / len;
      SweepHit hit = Sweep(dir, len);
      if (!hit.hit) {
        Position() += motion;
        break;
      }
      float travel = std::clamp(hit.distance - m_c.def.skinWidth, 0.0f, len);
      Position() += dir * travel;
      Vec3 n = hit.normal;
      float up = Dot(n, m_up);
      bool floor = up >= m_floorCos || (stopOnFloor && LandsOnFloor(hit, maxLanding));
      bool ceiling = up <= -m_floorCos;
      if (floor) flags.below = true;
      else if (ceiling) flags.above = true;
      else flags.sides = true;

      Vec3 rest = motion - dir * travel;
      Vec3 plane = n;
      Vec3 slid = Clip(rest, plane);
      // A surface too steep to stand on is a wall: slide along it, never up it.
      if (!floor && !ceiling && Dot(slid, m_up) > std::max(0.0f, Dot(rest, m_up)) + 1e-6f) {
        Vec3 flat = (n - m_up * up).Normalized();
        if (flat != Vec3{}) {
          plane = flat;
          slid = Clip(rest, plane);
        }
      }
      if (haveLast && Dot(slid, lastPlane) < -1e-6f) {
        // Into a corner: follow the crease between the two surfaces.
        Vec3 crease = Cross(lastPlane, plane).Normalized();
        slid = crease * Dot(slid, crease);
        if (velocity) *velocity = crease * Dot(*velocity, crease);
      } else if (velocity) {
        *velocity = Clip(*velocity, plane);
      }
      if (stopOnFloor && floor) break;
      lastPlane = plane;
      haveLast = true;
      motion = slid;
    }
  }

  void NotePush(int body, Vec3 dir) {
    Vec3 flat = (dir - m_up * Dot(dir, m_up)).Normalized();
    if (flat == Vec3{}) return;
    for (int i = 0; i < m_pushCount; ++i)
      if (m_pushes[i].body == body) return;
    if (m_pushCount < SweepCallback::kMaxPushes) m_pushes[m_pushCount++] = {body, flat};
  }
  void DropPushes() { m_pushCount = 0; }

  // Dynamic bodies walked into get at least `speed` along the walk.
  void ApplyPushes(float speed) {
    if (!(speed > 0.0f)) return;
    for (int i = 0; i < m_pushCount; ++i) {
      BodySlot& b = m_world.bodies[m_pushes[i].body];
      btRigidBody& r = *b.rigid;
      float along = Dot(FromBt(r.getLinearVelocity()), m_pushes[i].direction);
      if (along >= speed) continue;
      r.activate(true);
      r.applyCentralImpulse(ToBt(m_pushes[i].direction * ((speed - along) * b.mass)));
    }
  }

 private:
  Impl& m_world;
  ControllerSlot& m_c;
  Vec3 m_up;
  float m_floorCos;
  LayerMask m_blocks;
  Push m_pushes[SweepCallback::kMaxPushes];
  int m_pushCount = 0;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Impl

void PhysicsWorld::Impl::PlaceController(ControllerSlot& c) {
  c.object->setWorldTransform(
      btTransform(btQuaternion::getIdentity(), ToBt(c.def.position + c.def.center)));
  if (!c.inWorld) return;
  world.updateSingleAabb(c.object.get());
  c.placed = true;
}

void PhysicsWorld::Impl::AddControllerToWorld(ControllerSlot& c) {
  if (c.inWorld) return;
  PlaceController(c);
  world.addCollisionObject(c.object.get(), int(LayerBit(c.def.layer)), int(layerMasks[c.def.layer]));
  c.inWorld = true;
  c.placed = false;
}

void PhysicsWorld::Impl::RemoveControllerFromWorld(ControllerSlot& c) {
  if (!c.inWorld) return;
  world.removeCollisionObject(c.object.get());
  c.inWorld = false;
}

// ---------------------------------------------------------------------------------------
// Controllers

static std::unique_ptr<btCapsuleShape> MakeCapsule(const CharacterControllerDef& def) {
  return std::make_unique<btCapsuleShape>(def.radius, def.height - 2.0f * def.radius);
}

ControllerId PhysicsWorld::CreateController(const CharacterControllerDef& def) {
  Impl& w = *m_impl;
  int slot = w.controllers.Allocate();
  int colliderSlot = w.colliders.Allocate();
  ControllerSlot& c = w.controllers[slot];
  c.def = def;
  c.def.radius = std::max(def.radius, 1e-3f);
  c.def.height = std::max(def.height, 2.0f * c.def.radius);
  c.def.skinWidth = std::max(def.skinWidth, 0.0f);
  c.def.layer = std::clamp(def.layer, 0, kLayerCount - 1);
  c.shape = MakeCapsule(c.def);
  c.object = std::make_unique<btCollisionObject>();
  c.object->setCollisionShape(c.shape.get());
  c.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
  c.object->forceActivationState(DISABLE_DEACTIVATION);
  c.object->setUserIndex(kKindController);
  c.object->setUserIndex2(slot);
  c.object->setUserIndex3(colliderSlot);
  c.collider = colliderSlot;

  ColliderSlot& col = w.colliders[colliderSlot];
  col.controller = slot;
  col.layer = c.def.layer;
  col.user = def.user;
  col.enabled = def.enabled;
  col.shape = c.shape.get();
  if (def.enabled) w.AddControllerToWorld(c);
  return w.controllers.HandleOf(slot);
}

void PhysicsWorld::DestroyController(ControllerId id) {
  Impl& w = *m_impl;
  int slot = w.controllers.IndexOf(id);
  if (slot < 0) return;
  w.RemoveControllerFromWorld(w.controllers[slot]);
  w.FreeCollider(w.controllers[slot].collider);
  w.controllers.Free(slot);
}

bool PhysicsWorld::IsValid(ControllerId id) const { return m_impl->controllers.Find(id) != nullptr; }

MoveFlags PhysicsWorld::Move(ControllerId id, Vec3 displacement) {
  Impl& w = *m_impl;
  ControllerSlot* c = w.controllers.Find(id);
  if (!c || !c->def.enabled || !IsFinite(displacement)) return {};
  const Vec3 up = Vec3::Up();
  Mover m(w, *c, up, c->def.slopeLimit);
  m.Depenetrate();

  float vertical = displacement.y;
  Vec3 horizontal{displacement.x, 0.0f, displacement.z};
  Vec3 start = c->def.position;
  MoveFlags flags;
  bool moved = false;
  // Up by the step offset, across, then down again: low ledges pass under the capsule.
  // Landing on something too steep to stand on undoes the step.
  if (c->def.stepOffset > 0.0f && horizontal.SqrLength() > kMinMove * kMinMove &&
      vertical <= 0.0f && c->lastFlags.below) {
    MoveFlags trial;
    float bottom = Dot(start + c->def.center, up) - 0.5f * c->def.height;
    float rise = m.Advance(up, c->def.stepOffset);
    m.Slide(horizontal, kSlideIterations, trial, nullptr, false);
    m.Slide(up * (vertical - rise), kSlideIterations, trial, nullptr, true,
            bottom + c->def.stepOffset + c->def.skinWidth);
    if (c->def.position.y - start.y <= 1e-3f || trial.below) {
      flags = trial;
      moved = true;
    } else {
      c->def.position = start;
      m.DropPushes();
    }
  }
  if (!moved) {
    if (vertical > 0.0f) m.Slide(up * vertical, kSlideIterations, flags, nullptr, false);
    m.Slide(horizontal, kSlideIterations, flags, nullptr, false);
    if (vertical < 0.0f) m.Slide(up * vertical, kSlideIterations, flags, nullptr, true);
  }
  m.ApplyPushes(c->def.pushSpeed);
  w.PlaceController(*c);
  c->lastFlags = flags;
  return flags;
}

Vec3 PhysicsWorld::MoveAndSlide(ControllerId id, Vec3 velocity, float dt, Vec3 up, int maxSlides,
                                float floorMaxAngle) {
  Impl& w = *m_impl;
  ControllerSlot* c = w.controllers.Find(id);
  if (!c || !c->def.enabled || !(dt > 0.0f) || !IsFinite(velocity * dt) || !IsFinite(up)) return velocity;
  up = up.Normalized();
  if (up == Vec3{}) up = Vec3::Up();
  Mover m(w, *c, up, floorMaxAngle);
  m.Depenetrate();
  MoveFlags flags;
  Vec3 slid = velocity;
  m.Slide(velocity * dt, std::max(maxSlides, 1), flags, &slid, false);
  float speed = (velocity - up * Dot(velocity, up)).Length();
  m.ApplyPushes(std::min(c->def.pushSpeed, speed));
  w.PlaceController(*c);
  c->lastFlags = flags;
  return slid;
}

MoveFlags PhysicsWorld::LastMoveFlags(ControllerId id) const {
  const ControllerSlot* c = m_impl->controllers.Find(id);
  return c ? c->lastFlags : MoveFlags{};
}

bool PhysicsWorld::IsGrounded(ControllerId id) const { return LastMoveFlags(id).below; }

void PhysicsWorld::SetControllerPosition(ControllerId id, Vec3 position) {
  ControllerSlot* c = m_impl->controllers.Find(id);
  if (!c || !IsFinite(position)) return;
  c->def.position = position;
  m_impl->PlaceController(*c);
}

Vec3 PhysicsWorld::ControllerPosition(ControllerId id) const {
  const ControllerSlot* c = m_impl->controllers.Find(id);
  return c ? c->def.position : Vec3{};
}

void PhysicsWorld::SetControllerHeight(ControllerId id, float height) {
  Impl& w = *m_impl;
  ControllerSlot* c = w.controllers.Find(id);
  if (!c || !IsFinite(height)) return;
  c->def.height = std::max(height, 2.0f * c->def.radius);
  bool wasIn = c->inWorld;
  w.RemoveControllerFromWorld(*c);
  std::unique_ptr<btCapsuleShape> old = std::move(c->shape);
  c->shape = MakeCapsule(c->def);
  c->object->setCollisionShape(c->shape.get());
  w.colliders[c->collider].shape = c->shape.get();
  w.triggerTests.ForgetSlot(uint32_t(c->collider));  // the old capsule's address may come back
  if (wasIn) w.AddControllerToWorld(*c);
}

float PhysicsWorld::ControllerHeight(ControllerId id) const {
  const ControllerSlot* c = m_impl->controllers.Find(id);
  return c ? c->def.height : 0.0f;
}

void PhysicsWorld::SetControllerCenter(ControllerId id, Vec3 center) {
  ControllerSlot* c = m_impl->controllers.Find(id);
  if (!c || !IsFinite(center)) return;
  c->def.center = center;
  m_impl->PlaceController(*c);
}

Vec3 PhysicsWorld::ControllerCenter(ControllerId id) const {
  const ControllerSlot* c = m_impl->controllers.Find(id);
  return c ? c->def.center : Vec3{};
}

void PhysicsWorld::SetControllerEnabled(ControllerId id, bool enabled) {
  Impl& w = *m_impl;
  ControllerSlot* c = w.controllers.Find(id);
  if (!c || c->def.enabled == enabled) return;
  c->def.enabled = enabled;
  w.colliders[c->collider].enabled = enabled;
  if (enabled) {
    w.AddControllerToWorld(*c);
  } else {
    w.RemoveControllerFromWorld(*c);
    w.ForgetPairs(c->collider);
  }
}

bool PhysicsWorld::IsControllerEnabled(ControllerId id) const {
  const ControllerSlot* c = m_impl->controllers.Find(id);
  return c && c->def.enabled;
}

ColliderId PhysicsWorld::ControllerCollider(ControllerId id) const {
  const ControllerSlot* c = m_impl->controllers.Find(id);
  return c ? m_impl->ColliderHandle(c->collider) : ColliderId{};
}

}  // namespace wm
