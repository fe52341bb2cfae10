// Ray casts and sphere overlaps.
#include <algorithm>

#include "platform/physics/internal/world_state.hpp"
#include "platform/physics/physics_world.hpp"

namespace wm {

using namespace physics;

namespace {

// Whether a Bullet object may hold a result at all: its layers, its kind, the exclusions.
// Compound bodies are checked again per collider when hit.
bool Admits(const PhysicsWorld::Impl& w, const QueryFilter& f, const btBroadphaseProxy* proxy) {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (!(LayerMask(proxy->m_collisionFilterGroup) & f.layers)) return false;
  switch (PhysicsWorld::Impl::Kind(o)) {
    case kKindBody:
      return w.bodies.IndexOf(f.ignoreBody) != PhysicsWorld::Impl::Slot(o);
    case kKindTrigger:
      return f.triggers == QueryTriggers::Collide &&
             w.bodies.IndexOf(f.ignoreBody) != w.colliders[PhysicsWorld::Impl::Slot(o)].body;
    case kKindController:
      return w.controllers.IndexOf(f.ignoreController) != PhysicsWorld::Impl::Slot(o);
    default: return false;
  }
}

// The collider a ray or contact result landed on, or -1 when its own layer is filtered out.
int Resolve(const PhysicsWorld::Impl& w, const QueryFilter& f, const btCollisionObject* o,
            const btCollisionWorld::LocalShapeInfo* info) {
  int child = info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
  int slot = w.ColliderOf(o, child);
  if (slot < 0 || !(LayerBit(w.colliders[slot].layer) & f.layers)) return -1;
  return slot;
}

struct RayBase : btCollisionWorld::RayResultCallback {
  RayBase(const PhysicsWorld::Impl& w, const QueryFilter& f, btVector3 from, btVector3 to)
      : world(w), filter(f), from(from), to(to) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Admits(world, filter, proxy); }

  RaycastHit MakeHit(int slot, btCollisionWorld::LocalRayResult& r, bool normalInWorld,
                     float length) const {
    RaycastHit hit;
    hit.collider = world.ColliderHandle(slot);
    hit.body = world.BodyHandle(world.colliders[slot].body);
    hit.user = world.colliders[slot].user;
    btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hit.normal = FromBt(n.normalized());
    hit.point = FromBt(from.lerp(to, r.m_hitFraction));
    hit.distance = r.m_hitFraction * length;
    return hit;
  }

  const PhysicsWorld::Impl& world;
  const QueryFilter& filter;
  btVector3 from, to;
};

struct ClosestRay : RayBase {
  using RayBase::RayBase;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    int slot = Resolve(world, filter, r.m_collisionObject, r.m_localShapeInfo);
    if (slot < 0) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hit = MakeHit(slot, r, normalInWorld, 1.0f);
    return m_closestHitFraction;
  }
  RaycastHit hit;
};

// Keeps the nearest hits, one per collider, sorted, in the caller's array.
struct AllRays : RayBase {
  AllRays(const PhysicsWorld::Impl& w, const QueryFilter& f, btVector3 from, btVector3 to,
          float length, std::span<RaycastHit> out)
      : RayBase(w, f, from, to), length(length), out(out) {}

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    int slot = Resolve(world, filter, r.m_collisionObject, r.m_localShapeInfo);
    if (slot < 0) return m_closestHitFraction;
    m_collisionObject = r.m_collisionObject;
    float distance = r.m_hitFraction * length;
    ColliderId id = world.ColliderHandle(slot);
    int at = 0;
    for (; at < count; ++at) {
      if (out[at].collider != id) continue;
      if (out[at].distance <= distance) return m_closestHitFraction;
      std::move(out.begin() + at + 1, out.begin() + count, out.begin() + at);  // re-inserted below
      --count;
      break;
    }
    int pos = count;
    while (pos > 0 && out[pos - 1].distance > distance) --pos;
    if (pos >= int(out.size())) return m_closestHitFraction;
    int last = std::min(count, int(out.size()) - 1);
    std::move_backward(out.begin() + pos, out.begin() + last, out.begin() + last + 1);
    out[pos] = MakeHit(slot, r, normalInWorld, length);
    count = std::min(count + 1, int(out.size()));
    return m_closestHitFraction;
  }

  float length;
  std::span<RaycastHit> out;
  int count = 0;
};

// The colliders of one object that the contact fallback finds overlapping the sphere.
struct OverlapFallback : btCollisionWorld::ContactResultCallback {
  OverlapFallback(const PhysicsWorld::Impl& w, const QueryFilter& f, const btCollisionObject* query,
                  std::vector<int>& found, uint32_t stamp)
      : world(w), filter(f), query(query), found(found), stamp(stamp) {}

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    if (cp.getDistance() > 0.0f) return 0;
    bool queryIs0 = w0->getCollisionObject() == query;
    const btCollisionObject* other = queryIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
    btCollisionWorld::LocalShapeInfo info{-1, queryIs0 ? i1 : i0};
    int slot = Resolve(world, filter, other, &info);
    if (slot < 0 || world.colliders[slot].queryStamp == stamp) return 0;
    world.colliders[slot].queryStamp = stamp;
    found.push_back(slot);
    return 0;
  }

  const PhysicsWorld::Impl& world;
  const QueryFilter& filter;
  const btCollisionObject* query;
  std::vector<int>& found;
  uint32_t stamp;
};

struct Candidates : btBroadphaseAabbCallback {
  Candidates(const PhysicsWorld::Impl& w, const QueryFilter& f, std::vector<const btCollisionObject*>& out)
      : world(w), filter(f), out(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    if (Admits(world, filter, proxy)) out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  const PhysicsWorld::Impl& world;
  const QueryFilter& filter;
  std::vector<const btCollisionObject*>& out;
};

// Exact sphere tests for the primitive shapes; -1 when the shape needs the general path.
int SphereTouches(const btCollisionShape* shape, const btTransform& tf, const btVector3& c, float r) {
  btVector3 local = tf.invXform(c);
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      btVector3 nearest(btClamped(local.x(), -h.x(), h.x()), btClamped(local.y(), -h.y(), h.y()),
                        btClamped(local.z(), -h.z(), h.z()));
      return (local - nearest).length2() <= r * r;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      float reach = r + static_cast<const btSphereShape*>(shape)->getRadius();
      return local.length2() <= reach * reach;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* capsule = static_cast<const btCapsuleShape*>(shape);
      int axis = capsule->getUpAxis();
      float half = capsule->getHalfHeight();
      btVector3 nearest(0, 0, 0);
      nearest[axis] = btClamped(local[axis], -half, half);
      float reach = r + capsule->getRadius();
      return (local - nearest).length2() <= reach * reach;
    }
    default: return -1;
  }
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                const QueryFilter& filter) const {
  Vec3 dir = direction.Normalized();
  if (dir == Vec3{} || !(maxDistance > 0.0f) || !IsFinite(origin + dir * maxDistance)) return std::nullopt;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  ClosestRay cb(*m_impl, filter, from, to);
  m_impl->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  cb.hit.distance = cb.m_closestHitFraction * maxDistance;
  return cb.hit;
}

int PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                             std::span<RaycastHit> out, const QueryFilter& filter) const {
  Vec3 dir = direction.Normalized();
  if (dir == Vec3{} || !(maxDistance > 0.0f) || out.empty() || !IsFinite(origin + dir * maxDistance)) return 0;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  AllRays cb(*m_impl, filter, from, to, maxDistance, out);
  m_impl->world.rayTest(from, to, cb);
  return cb.count;
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::span<OverlapHit> out,
                                const QueryFilter& filter) const {
  Impl& w = *m_impl;
  if (!(radius > 0.0f) || out.empty() || !IsFinite(center) || !IsFinite(radius)) return 0;
  btVector3 c = ToBt(center);
  btVector3 reach(radius, radius, radius);
  w.queryObjects.clear();
  Candidates candidates(w, filter, w.queryObjects);
  w.broadphase.aabbTest(c - reach, c + reach, candidates);

  w.queryScratch.clear();
  uint32_t stamp = ++w.queryStamp;
  auto add = [&](int slot) {
    if (slot < 0 || !(LayerBit(w.colliders[slot].layer) & filter.layers)) return;
    if (w.colliders[slot].queryStamp == stamp) return;
    w.colliders[slot].queryStamp = stamp;
    w.queryScratch.push_back(slot);
  };
  for (const btCollisionObject* o : w.queryObjects) {
    const btCollisionShape* shape = o->getCollisionShape();
    int touches;
    if (shape->isCompound()) {
      auto* compound = static_cast<const btCompoundShape*>(shape);
      touches = 0;
      for (int i = 0; i < compound->getNumChildShapes() && touches >= 0; ++i) {
        int t = SphereTouches(compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i), c, radius);
        if (t > 0) add(w.ColliderOf(o, i));
        if (t < 0) touches = -1;
      }
    } else {
      touches = SphereTouches(shape, o->getWorldTransform(), c, radius);
      if (touches > 0) add(w.ColliderOf(o, -1));
    }
    if (touches < 0) {  // meshes and the like: Bullet's own contact test
      w.querySphere.setUnscaledRadius(radius);
      w.queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
      OverlapFallback fallback(w, filter, &w.queryObject, w.queryScratch, stamp);
      w.world.contactPairTest(&w.queryObject, const_cast<btCollisionObject*>(o), fallback);
    }
  }
  std::sort(w.queryScratch.begin(), w.queryScratch.end());
  int n = std::min(int(w.queryScratch.size()), int(out.size()));
  for (int i = 0; i < n; ++i) {
    int slot = w.queryScratch[i];
    out[i] = OverlapHit{w.ColliderHandle(slot), w.BodyHandle(w.colliders[slot].body),
                        w.colliders[slot].user};
  }
  return n;
}

}  // namespace wm
