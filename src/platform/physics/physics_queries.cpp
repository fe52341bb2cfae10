// Ray casts and sphere overlaps.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/physics/internal/world_state.hpp"
#include "platform/physics/physics_world.hpp"

namespace wm {

using namespace physics;

namespace {

// A query's filter, its handles looked up once.
struct Scope {
  Scope(const PhysicsWorld::Impl& w, const QueryFilter& f)
      : world(w), layers(f.layers), triggers(f.triggers == QueryTriggers::Collide),
        ignoreBody(w.bodies.IndexOf(f.ignoreBody)), ignoreController(w.controllers.IndexOf(f.ignoreController)) {}

  // Whether a Bullet object may hold a result at all: its layers, its kind, the exclusions.
  // An object of one collider has that collider's layer as its group; compound bodies are
  // checked again per collider when hit.
  bool Admits(const btBroadphaseProxy* proxy) const {
    return InLayers(proxy) && AdmitsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  bool InLayers(const btBroadphaseProxy* proxy) const {
    return (LayerMask(proxy->m_collisionFilterGroup) & layers) != 0;
  }
  bool AdmitsObject(const btCollisionObject* o) const {
    switch (PhysicsWorld::Impl::Kind(o)) {
      case kKindBody: return ignoreBody != PhysicsWorld::Impl::Slot(o);
      case kKindTrigger: return triggers && ignoreBody != world.colliders[PhysicsWorld::Impl::Slot(o)].body;
      case kKindController: return ignoreController != PhysicsWorld::Impl::Slot(o);
      default: return false;
    }
  }

  const PhysicsWorld::Impl& world;
  LayerMask layers;
  bool triggers;
  int ignoreBody;
  int ignoreController;
};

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
      : world(w), filter(f), scope(w, f), from(from), to(to) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return scope.Admits(proxy); }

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
  Scope scope;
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

// Colliders touching a sphere, marked in the world's bit set as the broadphase finds them
// and read back in slot order: sorted and free of duplicates at no cost per hit.
class SphereHits : public btBroadphaseAabbCallback {
 public:
  SphereHits(PhysicsWorld::Impl& w, const QueryFilter& f, const btVector3& center, float radius)
      : m_world(w), m_scope(w, f), m_center(center), m_radius(radius) {}

  // The shape test comes before the kind and the exclusions: most candidates of a large
  // sphere's bounds miss it, and the object's ids sit on a cache line of their own.
  bool process(const btBroadphaseProxy* proxy) override {
    if (!m_scope.InLayers(proxy)) return true;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape* shape = o->getCollisionShape();
    if (!shape->isCompound()) {
      int touches = SphereTouches(shape, o->getWorldTransform(), m_center, m_radius);
      if (touches == 0 || !m_scope.AdmitsObject(o)) return true;
      int single = o->getUserIndex3();
      if (touches > 0 && single >= 0) Mark(single);  // its layer passed with the object's
      if (touches < 0) m_world.queryObjects.push_back(o);
      return true;
    }
    if (!m_scope.AdmitsObject(o)) return true;
    auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      int touches = SphereTouches(compound->getChildShape(i),
                                  o->getWorldTransform() * compound->getChildTransform(i), m_center, m_radius);
      if (touches > 0) MarkIfAdmitted(o, i);
      if (touches < 0) {
        m_world.queryObjects.push_back(o);
        break;
      }
    }
    return true;
  }

  // The collider of `o` (child index or -1) when its own layer passes.
  void MarkIfAdmitted(const btCollisionObject* o, int child) {
    int slot = m_world.ColliderOf(o, child);
    if (slot >= 0 && (LayerBit(m_world.colliders[slot].layer) & m_scope.layers)) Mark(slot);
  }

  // Writes the lowest slots first and clears the bits.
  int Emit(std::span<OverlapHit> out) {
    int n = 0;
    for (size_t word = m_lowWord; word < m_endWord; ++word) {
      uint64_t bits = m_world.queryBits[word];
      m_world.queryBits[word] = 0;
      for (; bits != 0 && n < int(out.size()); bits &= bits - 1) {
        int slot = int(word * 64) + std::countr_zero(bits);
        const ColliderSlot& c = m_world.colliders[slot];
        out[n++] = OverlapHit{ColliderId{uint32_t(slot + 1), c.generation}, c.bodyId, c.user};  // what HandleOf makes, read from the slot at hand
      }
    }
    return n;
  }

 private:
  void Mark(int slot) {
    size_t word = size_t(slot) >> 6;
    m_world.queryBits[word] |= uint64_t{1} << (slot & 63);
    m_lowWord = std::min(m_lowWord, word);
    m_endWord = std::max(m_endWord, word + 1);
  }

  PhysicsWorld::Impl& m_world;
  Scope m_scope;
  btVector3 m_center;
  float m_radius;
  size_t m_lowWord = SIZE_MAX, m_endWord = 0;
};

// The colliders of one object that the contact fallback finds overlapping the sphere.
struct OverlapFallback : btCollisionWorld::ContactResultCallback {
  OverlapFallback(SphereHits& hits, const btCollisionObject* query) : hits(hits), query(query) {}

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    if (cp.getDistance() > 0.0f) return 0;
    bool queryIs0 = w0->getCollisionObject() == query;
    const btCollisionObject* other = queryIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
    hits.MarkIfAdmitted(other, queryIs0 ? i1 : i0);
    return 0;
  }

  SphereHits& hits;
  const btCollisionObject* query;
};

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
  w.queryBits.resize((size_t(w.colliders.Capacity()) + 63) / 64);
  btVector3 c = ToBt(center);
  btVector3 reach(radius, radius, radius);
  w.queryObjects.clear();
  SphereHits hits(w, filter, c, radius);
  w.broadphase.aabbTest(c - reach, c + reach, hits);
  for (const btCollisionObject* o : w.queryObjects) {  // meshes and the like: Bullet's own contact test
    w.querySphere.setUnscaledRadius(radius);
    w.queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
    OverlapFallback fallback(hits, &w.queryObject);
    w.world.contactPairTest(&w.queryObject, const_cast<btCollisionObject*>(o), fallback);
  }
  return hits.Emit(out);
}

}  // namespace wm
