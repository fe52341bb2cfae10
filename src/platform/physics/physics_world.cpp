// The world, its rules and its bodies. Colliders, events, queries and controllers live in
// their own files; all share the state in internal/world_state.hpp.
#include "platform/physics/physics_world.hpp"

#include <algorithm>
#include <cassert>

#include "platform/physics/internal/loose_bounds.hpp"
#include "platform/physics/internal/world_state.hpp"

namespace wm {

using namespace physics;

// ---------------------------------------------------------------------------------------
// Impl: construction and lookups

PhysicsWorld::Impl::Impl(const PhysicsWorldDef& def)
    : config(CollisionInfo(std::max(1, def.contactPool))), gravity(def.gravity) {
  btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
  // The filter decides which broadphase pairs exist at all, so a pair it refuses gets neither
  // contacts nor trigger overlaps.
  cache->setOverlapFilterCallback(&pairFilter);
  // Bullet fills a ghost object's overlap list through this callback. Without it the lists that
  // CollectTriggerEvents walks would stay empty.
  cache->setInternalGhostPairCallback(&ghostPairs);
  world.setGravity(ToBt(gravity));
  // Static things get their bounds refreshed when their pose is written.
  world.setForceUpdateAllAabbs(false);
  for (LayerMask& m : layerMasks) m = kAllLayers;
  queryObject.setCollisionShape(&querySphere);
  queryObject.setUserIndex(kKindNone);
  // CollectTriggerEvents lends this probe one compound child's shape and pose at a time;
  // emptyShape keeps it valid until then. Its kind is none, so lookups by kind resolve it to no
  // collider and no body.
  colliderProbe.setCollisionShape(&emptyShape);
  colliderProbe.setUserIndex(kKindNone);
}

// Bullet holds plain pointers to the objects, so they leave its world before the slots that own
// them are destroyed. RemoveTrigger runs here on live colliders of either sort and again through
// RemoveBodyFromWorld, so it must accept a collider that has nothing in the world.
PhysicsWorld::Impl::~Impl() {
  for (int i = 0; i < controllers.Capacity(); ++i)
    if (controllers[i].alive) RemoveControllerFromWorld(controllers[i]);
  for (int i = 0; i < colliders.Capacity(); ++i)
    if (colliders[i].alive) RemoveTrigger(i);
  for (int i = 0; i < bodies.Capacity(); ++i)
    if (bodies[i].alive) RemoveBodyFromWorld(i);
}

// Kinematic bodies get their bounds from UpdateLooseBounds, other types from Bullet's own update.
// Code that writes a pose should come through here so that a kinematic body does not end up with
// the wrong sort.
void PhysicsWorld::Impl::UpdateBounds(BodySlot& b) {
  if (b.type == BodyType::Kinematic) UpdateLooseBounds(world, *b.rigid);
  else world.updateSingleAabb(b.rigid.get());
}

// Turns a Bullet object and a child index into a collider slot, or -1. With three shapeChildren in
// a compound, child 2 gives the third entry, while -1 or 7 falls back to the first.
int PhysicsWorld::Impl::CompoundColliderOf(const btCollisionObject* o, int child) const {
  switch (Kind(o)) {
    case kKindBody: {
      const BodySlot& b = bodies[Slot(o)];
      if (b.shapeChildren.empty()) return -1;
      // Outside a compound the index names a triangle, not a child.
      if (!b.compound || child < 0 || child >= int(b.shapeChildren.size())) child = 0;
      return b.shapeChildren[child];
    }
    // A trigger object stores its collider slot directly; a controller object stores a controller
    // slot, which needs one more lookup.
    case kKindTrigger: return Slot(o);
    case kKindController: return controllers[Slot(o)].collider;
    default: return -1;
  }
}

// Body slot behind an object, or -1 for controllers and helper objects. A trigger answers with the
// body it is attached to, which lets the pair filter keep a body apart from its own triggers.
int PhysicsWorld::Impl::OwnerBody(const btCollisionObject* o) const {
  switch (Kind(o)) {
    case kKindBody: return Slot(o);
    case kKindTrigger: return colliders[Slot(o)].body;
    default: return -1;
  }
}

bool PhysicsWorld::Impl::IsStatic(const btCollisionObject* o) const {
  int body = OwnerBody(o);
  return body >= 0 && bodies[body].type == BodyType::Static;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  // Both sides must accept each other. A compound body carries the layers of all its shape
  // colliders, so passing here means only that some of them may match.
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  int ownerA = m_world.OwnerBody(a);
  // A body never pairs with its own triggers. The check for -1 matters because two objects without
  // an owner would otherwise look like parts of the same body.
  if (ownerA >= 0 && ownerA == m_world.OwnerBody(b)) return false;
  using Impl = PhysicsWorld::Impl;
  // A trigger pairs with solids and other triggers whether or not they are dynamic, except when
  // both sides belong to static bodies.
  if (Impl::Kind(a) == kKindTrigger || Impl::Kind(b) == kKindTrigger)
    return !(m_world.IsStatic(a) && m_world.IsStatic(b));
  // Between solids at least one side must be dynamic, so kinematic against static, or a controller
  // against either, produces no manifold and no CollisionEnter.
  return Impl::IsDynamic(a) || Impl::IsDynamic(b);
}

// ---------------------------------------------------------------------------------------
// World

PhysicsWorld::PhysicsWorld(const PhysicsWorldDef& def) : m_impl(std::make_unique<Impl>(def)) {}
// Defined here because unique_ptr needs the complete Impl type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(Vec3 gravity) {
  m_impl->gravity = gravity;
  m_impl->world.setGravity(ToBt(gravity));
  // Bullet skips sleeping bodies; they would wake up under the old gravity.
  for (const DynamicBody& d : m_impl->dynamicBodies) {
    // ApplyGravity keeps bodies with useGravity off at zero. Disabled bodies are not in this list;
    // they pick up the new value when AddBodyToWorld applies gravity.
    m_impl->ApplyGravity(m_impl->bodies[d.slot]);
    d.rigid->activate();
  }
}

Vec3 PhysicsWorld::Gravity() const { return m_impl->gravity; }

// Writes both directions so the masks stay symmetric. Separating layers 2 and 5 clears bit 5 in
// mask 2 and bit 2 in mask 5.
void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  assert(a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount);
  LayerMask before = m_impl->layerMasks[a];
  if (collide) {
    m_impl->layerMasks[a] |= LayerBit(b);
    m_impl->layerMasks[b] |= LayerBit(a);
  } else {
    m_impl->layerMasks[a] &= ~LayerBit(b);
    m_impl->layerMasks[b] &= ~LayerBit(a);
  }
  // Comparing one mask is enough, since both change together. The refresh takes everything out of
  // the world and puts it back, so it is skipped when nothing changed.
  if (m_impl->layerMasks[a] != before) m_impl->RefreshFilters();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  return (m_impl->layerMasks[a] & LayerBit(b)) != 0;
}

LayerMask PhysicsWorld::CollisionMask(int layer) const { return m_impl->layerMasks[layer]; }

void PhysicsWorld::Step(float dt) {
  Impl& w = *m_impl;
  w.events.clear();
  w.moved.clear();
  // Written as a negation so NaN is rejected too. The lists are already cleared, so a refused step
  // reports no events and no moved bodies.
  if (!(dt > 0.0f) || !IsFinite(dt)) return;
  ++w.stepCount;
  for (DynamicBody& d : w.dynamicBodies) {
    // Velocities are saved before the solver changes them, because PointVelocity needs the speed
    // of approach for relativeSpeed.
    d.wasActive = d.rigid->isActive();
    if (!d.wasActive) continue;
    BodySlot& b = w.bodies[d.slot];
    b.preLinear = d.rigid->getLinearVelocity();
    b.preAngular = d.rigid->getAngularVelocity();
    // The stamp marks the saved velocities as belonging to this step. A body that slept going into
    // it keeps an older stamp, and PointVelocity then treats it as at rest.
    b.preStep = w.stepCount;
  }
  // With zero substeps Bullet drops its fixed clock and advances once by exactly dt, with no time
  // carried over and no interpolated poses.
  w.world.stepSimulation(dt, 0, dt);
  w.lastDt = dt;

  // Bodies asleep before and after did not move. Triggers riding dynamic bodies follow
  // them; the broadphase pairs a moved trigger with what it now overlaps as soon as its
  // bounds change.
  for (const DynamicBody& d : w.dynamicBodies) {
    if (!d.wasActive && !d.rigid->isActive()) continue;
    w.moved.push_back(w.BodyHandle(d.slot));
    const BodySlot& b = w.bodies[d.slot];
    if (b.triggerColliders == 0) continue;
    for (int c : b.colliders)
      if (w.colliders[c].triggerInWorld) w.SyncTrigger(c);
  }

  // Must follow the SyncTrigger calls above, or triggers on moving bodies would be tested at their
  // old poses. Trigger events come before collision events in the list.
  w.CollectTriggerEvents();
  w.CollectCollisionEvents();
}

// Both spans view the world's own lists, which the next Step clears, so callers must copy what
// they want to keep.
std::span<const PhysicsEvent> PhysicsWorld::Events() const { return m_impl->events; }
std::span<const BodyId> PhysicsWorld::MovedBodies() const { return m_impl->moved; }

// ---------------------------------------------------------------------------------------
// Bodies

void PhysicsWorld::Impl::ApplyGravity(BodySlot& b) {
  if (b.type != BodyType::Dynamic) return;
  btRigidBody& r = *b.rigid;
  if (b.useGravity) {
    // While the flag is set, Bullet's world does not write its gravity into the body, so it has to
    // be cleared before the body can follow the world again.
    r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    r.setGravity(ToBt(gravity));
  } else {
    r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // The flag only blocks later writes; the gravity already stored must be zeroed as well.
    r.setGravity(btVector3(0, 0, 0));
  }
}

// Safe to repeat: a slot is listed at most once. Removal moves the last entry into the gap, so
// slots 4, 7, 9 without 4 become 9, 7, and MovedBodies follows that order. Entries hold a raw
// pointer, so a body must be unlisted before its btRigidBody goes away.
void PhysicsWorld::Impl::SetDynamicListed(int slot, bool listed) {
  auto it = std::find_if(dynamicBodies.begin(), dynamicBodies.end(),
                         [slot](const DynamicBody& d) { return d.slot == slot; });
  bool present = it != dynamicBodies.end();
  if (listed && !present) dynamicBodies.push_back({slot, bodies[slot].rigid.get()});
  if (!listed && present) {
    *it = dynamicBodies.back();
    dynamicBodies.pop_back();
  }
}

void PhysicsWorld::Impl::AddBodyToWorld(int slot) {
  BodySlot& b = bodies[slot];
  if (b.inWorld) return;
  // Bullet takes one group and one mask per object, so these are unions over the shape colliders:
  // layers 1 and 3 give group 2 | 8 = 10. A body without shape colliders gets zero for both and
  // pairs with nothing.
  LayerMask group = 0, mask = 0;
  for (int c : b.shapeChildren) {
    group |= LayerBit(colliders[c].layer);
    mask |= layerMasks[colliders[c].layer];
  }
  btRigidBody& r = *b.rigid;
  world.addRigidBody(&r, int(group), int(mask));
  b.inWorld = true;
  switch (b.type) {
    case BodyType::Static: break;
    case BodyType::Kinematic: r.forceActivationState(DISABLE_DEACTIVATION); break;
    case BodyType::Dynamic:
      // The state is forced because Bullet's ordinary setter refuses to leave
      // DISABLE_DEACTIVATION, which a body that was kinematic until now still carries.
      r.forceActivationState(b.allowSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
      r.activate(true);
      break;
  }
  // Adding overwrites a body's gravity with the world's.
  ApplyGravity(b);
  SetDynamicListed(slot, b.type == BodyType::Dynamic);
  for (int c : b.colliders) AddTrigger(c);
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(int slot) {
  BodySlot& b = bodies[slot];
  for (int c : b.colliders) RemoveTrigger(c);
  if (!b.inWorld) return;
  world.removeRigidBody(b.rigid.get());
  b.inWorld = false;
  SetDynamicListed(slot, false);
}

// Group and mask are handed to Bullet when an object is added, so changed masks only take hold by
// removing and adding again. This also wakes the dynamic bodies. Disabled ones are skipped, as
// they read the masks when they return.
void PhysicsWorld::Impl::RefreshFilters() {
  for (int i = 0; i < bodies.Capacity(); ++i) {
    if (!bodies[i].alive || !bodies[i].inWorld) continue;
    RemoveBodyFromWorld(i);
    AddBodyToWorld(i);
  }
  for (int i = 0; i < controllers.Capacity(); ++i) {
    ControllerSlot& c = controllers[i];
    if (!c.alive || !c.inWorld) continue;
    RemoveControllerFromWorld(c);
    AddControllerToWorld(c);
  }
}

BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
  Impl& w = *m_impl;
  assert(IsFinite(def.position) && IsFinite(def.rotation));
  int slot = w.bodies.Allocate();
  BodySlot& b = w.bodies[slot];
  b.type = def.type;
  // Zero, negative and NaN masses become 1, since Bullet treats a zero mass as immovable.
  b.mass = def.mass > 0.0f ? def.mass : 1.0f;
  b.useGravity = def.useGravity;
  b.allowSleep = def.allowSleep;
  b.enabled = def.enabled;
  b.user = def.user;
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &w.emptyShape);
  info.m_startWorldTransform = ToBt(def.position, def.rotation);
  info.m_linearDamping = def.linearDamping;
  info.m_angularDamping = def.angularDamping;
  b.rigid = std::make_unique<btRigidBody>(info);
  b.rigid->setUserIndex(kKindBody);
  b.rigid->setUserIndex2(slot);
  // Sphere queries read this index as the object's single collider; -1 says there is none yet.
  b.rigid->setUserIndex3(-1);
  w.RebuildBody(slot);
  if (def.type == BodyType::Dynamic) b.rigid->setLinearVelocity(ToBt(def.linearVelocity));
  return w.BodyHandle(slot);
}

void PhysicsWorld::DestroyBody(BodyId id) {
  Impl& w = *m_impl;
  int slot = w.bodies.IndexOf(id);
  if (slot < 0) return;
  w.RemoveBodyFromWorld(slot);
  BodySlot& b = w.bodies[slot];
  // The body must stop pointing at its compound or collider shape before those are released below.
  b.rigid->setCollisionShape(&w.emptyShape);
  b.compound.reset();
  for (int c : b.colliders) w.FreeCollider(c);
  w.bodies.Free(slot);
}

bool PhysicsWorld::IsValid(BodyId id) const { return m_impl->bodies.Find(id) != nullptr; }

void PhysicsWorld::SetBodyEnabled(BodyId id, bool enabled) {
  Impl& w = *m_impl;
  int slot = w.bodies.IndexOf(id);
  if (slot < 0 || w.bodies[slot].enabled == enabled) return;
  BodySlot& b = w.bodies[slot];
  b.enabled = enabled;
  if (enabled) {
    w.AddBodyToWorld(slot);
  } else {
    w.RemoveBodyFromWorld(slot);
    for (int c : b.colliders) w.ForgetPairs(c);
  }
}

bool PhysicsWorld::IsBodyEnabled(BodyId id) const {
  const BodySlot* b = m_impl->bodies.Find(id);
  return b && b->enabled;
}

BodyType PhysicsWorld::Type(BodyId id) const {
  const BodySlot* b = m_impl->bodies.Find(id);
  return b ? b->type : BodyType::Static;
}

uint64_t PhysicsWorld::BodyUser(BodyId id) const {
  const BodySlot* b = m_impl->bodies.Find(id);
  return b ? b->user : 0;
}

void PhysicsWorld::SetBodyPose(BodyId id, Vec3 position, Quat rotation) {
  Impl& w = *m_impl;
  int slot = w.bodies.IndexOf(id);
  if (slot < 0 || !IsFinite(position) || !IsFinite(rotation)) return;
  BodySlot& b = w.bodies[slot];
  btTransform t = ToBt(position, rotation.Normalized());
  b.rigid->setWorldTransform(t);
  // Writing the interpolation pose too makes this a teleport: Bullet derives a kinematic body's
  // velocity from the gap between the two poses. A dynamic body keeps the velocity it had.
  b.rigid->setInterpolationWorldTransform(t);
  if (b.type == BodyType::Dynamic) b.rigid->activate(true);
  if (b.inWorld) w.UpdateBounds(b);
  if (b.triggerColliders > 0)
    for (int c : b.colliders) w.SyncTrigger(c);
}

// Moves a kinematic body so that it pushes what it meets. Going 0.5 along an axis before a step of
// 0.02 gives it a velocity of 25. Of several calls before one step, the last pose counts.
void PhysicsWorld::MoveKinematic(BodyId id, Vec3 position, Quat rotation) {
  Impl& w = *m_impl;
  int slot = w.bodies.IndexOf(id);
  if (slot < 0 || !IsFinite(position) || !IsFinite(rotation)) return;
  BodySlot& b = w.bodies[slot];
  if (b.type != BodyType::Kinematic) return SetBodyPose(id, position, rotation);
  // The step derives the body's velocity from the last stepped pose to this one.
  b.rigid->setWorldTransform(ToBt(position, rotation.Normalized()));
  if (b.inWorld) w.UpdateBounds(b);
  if (b.triggerColliders > 0)
    for (int c : b.colliders) w.SyncTrigger(c);
}

Vec3 PhysicsWorld::BodyPosition(BodyId id) const {
  const BodySlot* b = m_impl->bodies.Find(id);
  return b ? FromBt(b->rigid->getWorldTransform().getOrigin()) : Vec3{};
}

Quat PhysicsWorld::BodyRotation(BodyId id) const {
  const BodySlot* b = m_impl->bodies.Find(id);
  return b ? FromBt(b->rigid->getWorldTransform().getRotation()) : Quat{};
}

void PhysicsWorld::SetLinearVelocity(BodyId id, Vec3 velocity) {
  BodySlot* b = m_impl->bodies.Find(id);
  if (!b || b->type != BodyType::Dynamic || !IsFinite(velocity)) return;
  b->rigid->setLinearVelocity(ToBt(velocity));
  // Setting zero does not wake a sleeping body, so stopping one each frame lets it stay asleep.
  if (velocity.SqrLength() > 0) b->rigid->activate(true);
}

Vec3 PhysicsWorld::LinearVelocity(BodyId id) const {
  const BodySlot* b = m_impl->bodies.Find(id);
  return b ? FromBt(b->rigid->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vec3 degreesPerSecond) {
  BodySlot* b = m_impl->bodies.Find(id);
  if (!b || b->type != BodyType::Dynamic || !IsFinite(degreesPerSecond)) return;
  b->rigid->setAngularVelocity(ToBt(degreesPerSecond * kDegToRad));
  if (degreesPerSecond.SqrLength() > 0) b->rigid->activate(true);
}

Vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
  const BodySlot* b = m_impl->bodies.Find(id);
  return b ? FromBt(b->rigid->getAngularVelocity()) * kRadToDeg : Vec3{};
}

void PhysicsWorld::AddImpulse(BodyId id, Vec3 impulse) {
  BodySlot* b = m_impl->bodies.Find(id);
  if (!b || b->type != BodyType::Dynamic || !IsFinite(impulse)) return;
  b->rigid->activate(true);
  // Acts at the centre of mass, so it adds no spin: an impulse of 6 on a mass of 2 changes the
  // velocity by 3.
  b->rigid->applyCentralImpulse(ToBt(impulse));
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic, bool keepVelocity) {
  Impl& w = *m_impl;
  int slot = w.bodies.IndexOf(id);
  if (slot < 0) return;
  BodySlot& b = w.bodies[slot];
  if (b.type == BodyType::Static || kinematic == (b.type == BodyType::Kinematic)) return;
  btRigidBody& r = *b.rigid;
  // Read before the type changes and the body is rebuilt, then written back afterwards. For a body
  // leaving kinematic control this is the velocity of its last stepped move, so a carried object
  // can be thrown.
  btVector3 linear = keepVelocity ? r.getLinearVelocity() : btVector3(0, 0, 0);
  btVector3 angular = keepVelocity ? r.getAngularVelocity() : btVector3(0, 0, 0);
  b.type = kinematic ? BodyType::Kinematic : BodyType::Dynamic;
  w.RebuildBody(slot);
  // Start from here: no velocity from the difference to an older pose.
  r.setInterpolationWorldTransform(r.getWorldTransform());
  r.clearForces();
  // keepVelocity matters only when turning dynamic; a body that becomes kinematic starts at rest
  // either way.
  r.setLinearVelocity(kinematic ? btVector3(0, 0, 0) : linear);
  r.setAngularVelocity(kinematic ? btVector3(0, 0, 0) : angular);
  r.setInterpolationLinearVelocity(r.getLinearVelocity());
  r.setInterpolationAngularVelocity(r.getAngularVelocity());
}

bool PhysicsWorld::IsKinematic(BodyId id) const { return Type(id) == BodyType::Kinematic; }

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
  BodySlot* b = m_impl->bodies.Find(id);
  if (!b || b->useGravity == useGravity) return;
  // Stored for other types as well, where ApplyGravity does nothing; it takes effect once the body
  // is added to the world as dynamic.
  b->useGravity = useGravity;
  m_impl->ApplyGravity(*b);
  if (b->type == BodyType::Dynamic) b->rigid->activate(true);
}

bool PhysicsWorld::UsesGravity(BodyId id) const {
  const BodySlot* b = m_impl->bodies.Find(id);
  return b && b->useGravity;
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
  const BodySlot* b = m_impl->bodies.Find(id);
  // A body that merely wants to sleep still counts as awake.
  return b && b->type == BodyType::Dynamic && b->rigid->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace wm
