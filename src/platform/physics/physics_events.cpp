// Trigger and collision events, collected after the step from exact overlaps and from
// the contact manifolds.
#include "platform/physics/internal/world_state.hpp"
#include "platform/physics/physics_world.hpp"

namespace wm {

using namespace physics;

namespace {

// A pair that was not touching starts touching at this depth; once touching it stays so
// while Bullet keeps contact points (up to its breaking distance), so a resting box does
// not flicker between touches.
constexpr float kTouchDistance = 0.001f;

// The colliders of `other` that exactly overlap a trigger.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const PhysicsWorld::Impl& w, const btCollisionObject* other, LayerMask mask)
      : world(w), other(other), mask(mask) {}

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper*, int, int i1) override {
    if (cp.getDistance() > 0.0f) return 0;
    int slot = world.ColliderOf(other, w0->getCollisionObject() == other ? i0 : i1);
    if (slot < 0 || !(LayerBit(world.colliders[slot].layer) & mask)) return 0;
    for (int i = 0; i < count; ++i)
      if (found[i] == slot) return 0;
    if (count < kMax) found[count++] = slot;
    return 0;
  }

  static constexpr int kMax = 16;
  const PhysicsWorld::Impl& world;
  const btCollisionObject* other;
  LayerMask mask;
  int found[kMax];
  int count = 0;
};

}  // namespace

static PhysicsEvent TriggerEvent(const PhysicsWorld::Impl& w, PhysicsEventType type, int x, int y) {
  // `a` is the trigger, the lower slot when both are.
  const ColliderSlot& cx = w.colliders[x];
  const ColliderSlot& cy = w.colliders[y];
  bool xFirst = cx.isTrigger && (!cy.isTrigger || x < y);
  int a = xFirst ? x : y, b = xFirst ? y : x;
  PhysicsEvent e;
  e.type = type;
  e.a = w.ColliderHandle(a);
  e.b = w.ColliderHandle(b);
  e.bodyA = w.BodyHandle(w.colliders[a].body);
  e.bodyB = w.BodyHandle(w.colliders[b].body);
  e.userA = w.colliders[a].user;
  e.userB = w.colliders[b].user;
  return e;
}

void PhysicsWorld::Impl::CollectTriggerEvents() {
  overlappingNext.Clear();
  triggerScratch.clear();
  for (int t : triggers) {
    btGhostObject* ghost = colliders[t].trigger.get();
    LayerMask mask = layerMasks[colliders[t].layer];
    for (int k = 0; k < ghost->getNumOverlappingObjects(); ++k) {
      btCollisionObject* other = ghost->getOverlappingObject(k);
      // Two triggers see each other; the lower one tests the pair.
      if (Kind(other) == kKindTrigger && Slot(other) < t) continue;
      OverlapCollector found(*this, other, mask);
      world.contactPairTest(ghost, other, found);
      for (int i = 0; i < found.count; ++i) {
        uint64_t key = PairKey(uint32_t(t), uint32_t(found.found[i]));
        if (!overlappingNext.Insert(key)) continue;
        auto type = overlapping.Contains(key) ? PhysicsEventType::TriggerStay
                                              : PhysicsEventType::TriggerEnter;
        triggerScratch.push_back(TriggerEvent(*this, type, t, found.found[i]));
      }
    }
  }
  // Exits first: leaving one volume for the next reads as exit, then enter.
  overlapping.ForEach([&](uint64_t key) {
    if (!overlappingNext.Contains(key))
      events.push_back(TriggerEvent(*this, PhysicsEventType::TriggerExit, int(PairLow(key)),
                                    int(PairHigh(key))));
  });
  events.insert(events.end(), triggerScratch.begin(), triggerScratch.end());
  std::swap(overlapping, overlappingNext);
}

btVector3 PhysicsWorld::Impl::PointVelocity(const btCollisionObject* o, const btVector3& p) const {
  if (Kind(o) != kKindBody) return {0, 0, 0};
  const BodySlot& b = bodies[Slot(o)];
  btVector3 r = p - b.rigid->getCenterOfMassPosition();
  switch (b.type) {
    case BodyType::Dynamic: return b.preLinear + b.preAngular.cross(r);
    case BodyType::Kinematic: return b.rigid->getLinearVelocity() + b.rigid->getAngularVelocity().cross(r);
    default: return {0, 0, 0};
  }
}

void PhysicsWorld::Impl::CollectCollisionEvents() {
  touchingNext.Clear();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int n = m->getNumContacts();
    if (n == 0) continue;
    int deepest = 0;
    for (int k = 1; k < n; ++k)
      if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
    const btManifoldPoint& pt = m->getContactPoint(deepest);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    int ca = ColliderOf(a, pt.m_index0);
    int cb = ColliderOf(b, pt.m_index1);
    if (ca < 0 || cb < 0) continue;
    uint64_t key = PairKey(uint32_t(ca), uint32_t(cb));
    bool was = touching.Contains(key);
    if (!was && pt.getDistance() > kTouchDistance) continue;
    if (!touchingNext.Insert(key) || was) continue;

    PhysicsEvent e;
    e.type = PhysicsEventType::CollisionEnter;
    e.a = ColliderHandle(ca);
    e.b = ColliderHandle(cb);
    e.bodyA = BodyHandle(colliders[ca].body);
    e.bodyB = BodyHandle(colliders[cb].body);
    e.userA = colliders[ca].user;
    e.userB = colliders[cb].user;
    btVector3 p = pt.getPositionWorldOnB();
    e.point = FromBt(p);
    e.normal = FromBt(pt.m_normalWorldOnB);
    e.relativeSpeed = (PointVelocity(a, p) - PointVelocity(b, p)).length();
    events.push_back(e);
  }
  std::swap(touching, touchingNext);
}

}  // namespace wm
