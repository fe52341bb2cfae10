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

struct OverlapAll : btCollisionWorld::ContactResultCallback {
  OverlapAll(const PhysicsWorld::Impl& w, const QueryFilter& f, const btCollisionObject* query,
             std::vector<int>& found, uint32_t stamp)
      : world(w), filter(f), query(query), found(found), stamp(stamp) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Admits(world, filter, proxy); }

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

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                const QueryFilter& filter) const {
  Vec3 dir = direction.Normalized();
  if (dir == Vec3{} || !(maxDistance > 0.0f)) return std::nullopt;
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
  if (dir == Vec3{} || !(maxDistance > 0.0f) || out.empty()) return 0;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  AllRays cb(*m_impl, filter, from, to, maxDistance, out);
  m_impl->world.rayTest(from, to, cb);
  return cb.count;
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::span<OverlapHit> out,
                                const QueryFilter& filter) const {
  Impl& w = *m_impl;
  if (!(radius > 0.0f) || out.empty()) return 0;
  w.querySphere.setUnscaledRadius(radius);
  w.queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  w.queryScratch.clear();
  OverlapAll cb(w, filter, &w.queryObject, w.queryScratch, ++w.queryStamp);
  w.world.contactTest(&w.queryObject, cb);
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
