// Trigger and collision events, collected after the step from exact overlaps and from
// the contact manifolds.
#include <algorithm>

#include "platform/physics/internal/world_state.hpp"
#include "platform/physics/physics_world.hpp"

namespace wm {

using namespace physics;

namespace {

// A pair that was not touching starts touching at this depth; once touching it stays so
// while Bullet keeps contact points (up to its breaking distance), so a resting box does
// not flicker between touches.
constexpr float kTouchDistance = 0.001f;

// Whether two objects' shapes exactly overlap (touching counts).
struct Touches : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= 0.0f) touching = true;
    return 0;
  }
  bool touching = false;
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

bool PhysicsWorld::Impl::TriggerTouches(int trigger, int collider, btCollisionObject* ghost,
                                        btCollisionObject* other) {
  uint64_t key = PairKey(uint32_t(trigger), uint32_t(collider));
  const btTransform& ghostPose = ghost->getWorldTransform();
  const btTransform& otherPose = other->getWorldTransform();
  const btCollisionShape* shape = other->getCollisionShape();
  if (const bool* kept = triggerTests.Find(key, ghostPose, otherPose, shape, stepCount)) return *kept;
  Touches touches;
  world.contactPairTest(ghost, other, touches);
  triggerTests.Store(key, ghostPose, otherPose, shape, touches.touching, stepCount);
  return touches.touching;
}

void PhysicsWorld::Impl::AddOverlap(int trigger, int collider) {
  uint64_t key = PairKey(uint32_t(trigger), uint32_t(collider));
  if (!overlappingNext.Insert(key)) return;
  auto type = overlapping.Contains(key) ? PhysicsEventType::TriggerStay : PhysicsEventType::TriggerEnter;
  triggerScratch.push_back(TriggerEvent(*this, type, trigger, collider));
}

void PhysicsWorld::Impl::CollectTriggerEvents() {
  overlappingNext.Clear();
  triggerScratch.clear();
  for (int t : triggers) {
    btGhostObject* ghost = colliders[t].trigger.get();
    LayerMask mask = layerMasks[colliders[t].layer];
    auto admits = [&](int slot) { return slot >= 0 && (LayerBit(colliders[slot].layer) & mask); };
    for (int k = 0; k < ghost->getNumOverlappingObjects(); ++k) {
      btCollisionObject* other = ghost->getOverlappingObject(k);
      // Two triggers see each other; the lower one tests the pair.
      if (Kind(other) == kKindTrigger && Slot(other) < t) continue;
      const btCollisionShape* shape = other->getCollisionShape();
      if (!shape->isCompound()) {
        int slot = ColliderOf(other, -1);
        if (admits(slot) && TriggerTouches(t, slot, ghost, other)) AddOverlap(t, slot);
        continue;
      }
      // A body of several colliders: each collider is tested on its own through a stand-in
      // object, so each reports its own pair (Bullet's compound test allocates every call).
      auto* compound = static_cast<const btCompoundShape*>(shape);
      btVector3 ghostMin, ghostMax;
      ghost->getCollisionShape()->getAabb(ghost->getWorldTransform(), ghostMin, ghostMax);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        int slot = ColliderOf(other, i);
        if (!admits(slot)) continue;
        btTransform pose = other->getWorldTransform() * compound->getChildTransform(i);
        btCollisionShape* child = const_cast<btCollisionShape*>(compound->getChildShape(i));
        btVector3 childMin, childMax;
        child->getAabb(pose, childMin, childMax);
        if (!TestAabbAgainstAabb2(ghostMin, ghostMax, childMin, childMax)) continue;
        colliderProbe.setCollisionShape(child);
        colliderProbe.setWorldTransform(pose);
        if (TriggerTouches(t, slot, ghost, &colliderProbe)) AddOverlap(t, slot);
      }
    }
  }
  triggerTests.ForgetUnseen(stepCount);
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
    case BodyType::Dynamic:
      return b.preStep == stepCount ? b.preLinear + b.preAngular.cross(r) : btVector3(0, 0, 0);
    case BodyType::Kinematic: return b.rigid->getLinearVelocity() + b.rigid->getAngularVelocity().cross(r);
    default: return {0, 0, 0};
  }
}

// Only the manifolds of pairs the step refreshed can have started or stopped touching; the
// tracker carries the rest over. New touches are reported in the order of Bullet's manifold
// list, as a walk over all of it would.
void PhysicsWorld::Impl::CollectCollisionEvents() {
  touchScratch.clear();
  contacts.Begin();
  contacts.ForEachRefreshed([&](const btPersistentManifold* m) {
    int n = m->getNumContacts();
    if (n == 0) return contacts.SetManifold(m, 0);
    int deepest = 0;
    for (int k = 1; k < n; ++k)
      if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
    const btManifoldPoint& pt = m->getContactPoint(deepest);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    int ca = ColliderOf(a, pt.m_index0);
    int cb = ColliderOf(b, pt.m_index1);
    if (ca < 0 || cb < 0) return contacts.SetManifold(m, 0);
    uint64_t key = PairKey(uint32_t(ca), uint32_t(cb));
    bool was = contacts.Touching(key);
    if (!was && pt.getDistance() > kTouchDistance) return contacts.SetManifold(m, 0);
    contacts.SetManifold(m, key);
    if (was) return;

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
    touchScratch.emplace_back(m->m_index1a, e);
  });
  contacts.End();
  std::sort(touchScratch.begin(), touchScratch.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  for (const auto& [index, e] : touchScratch) events.push_back(e);
}

}  // namespace wm
