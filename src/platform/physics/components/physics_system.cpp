/*
 * Keeps collider and rigidbody components matched to shapes and bodies in the simulation, and
 * carries step results back as poses and handler calls. Components register through AddCollider
 * and AddRigidbody, which create the simulation objects. Each fixed step then compares fields and
 * pose stamps with the values last applied and pushes the differences. After the step, moved
 * dynamic bodies write their transforms, and events are resolved from packed handles back to
 * components and delivered. Code that writes a pose in either direction must renew the matching
 * stamp, or the next sync takes it for a move by game code.
 */
#include "platform/physics/components/physics_system.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "platform/core/content_error.hpp"
#include "platform/core/guarded_call.hpp"
#include "platform/physics/components/collision.hpp"
#include "platform/physics/components/pose_stamp.hpp"
#include "platform/physics/components/rigidbody.hpp"

namespace wm {

using physics_detail::PoseStamp;

namespace {

ObjectHandle HandleOf(uint64_t user) { return ObjectHandle::FromPacked(user); }

// First size of Physics::OverlapSphere's result buffer: a query that fills it doubles it
// and asks again, so it grows to the busiest query's size once and then stops allocating.
constexpr size_t kOverlapScratch = 64;

// Drag in 1/s to the simulation's fraction of velocity lost per second.
float DampingOf(float drag) { return drag <= 0 ? 0.0f : 1.0f - std::exp(-drag); }

// Brings an object's layer into range before the simulation sees it: -1 becomes 0 and 40 becomes
// 31.
int ClampLayer(int layer) { return std::clamp(layer, 0, kLayerCount - 1); }

// The integer test comes first because get<int>() throws on a string. A float such as 3.0 fails it
// too.
bool IsLayer(const nlohmann::json& j) { return j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() < kLayerCount; }

}  // namespace

PhysicsSystem::PhysicsSystem(World& world) : m_world(world), m_simulation(std::make_unique<PhysicsWorld>()) {
  m_overlapScratch.resize(kOverlapScratch);
  // A scene may already be active when the system is created, so its settings are applied here as
  // well.
  Scene* active = world.ActiveScene();
  OnSceneActivated(active ? *active : world.PersistentScene());
}

PhysicsSystem::~PhysicsSystem() = default;

// Packs the handle, not the pointer, so an id that outlives its component can be looked up again
// by ColliderOf or RigidbodyOf without touching freed memory.
uint64_t PhysicsSystem::UserOf(const Component& c) {
  return c.GetHandle().Packed();
}

Collider* PhysicsSystem::ColliderOf(uint64_t user) { return ComponentCast<Collider>(Object::Resolve(HandleOf(user))); }
Rigidbody* PhysicsSystem::RigidbodyOf(uint64_t user) {
  return ComponentCast<Rigidbody>(Object::Resolve(HandleOf(user)));
}

// ---------------------------------------------------------------- settings

void PhysicsSystem::OnSceneActivated(Scene& scene) {
  static const nlohmann::json kNone = nlohmann::json::object();
  const nlohmann::json& settings = scene.Settings();
  auto it = settings.is_object() ? settings.find("physics") : settings.end();
  ApplySettings(it != settings.end() && it->is_object() ? *it : kNone);
}

void PhysicsSystem::ApplySettings(const nlohmann::json& physics) {
  PhysicsWorld& sim = *m_simulation;
  for (int a = 0; a < kLayerCount; ++a)
    for (int b = a; b < kLayerCount; ++b) sim.SetLayersCollide(a, b, true);
  auto ignore = physics.find("ignoreLayers");
  // Set by the key's presence alone: an empty list means every layer collides in this scene, and
  // even a malformed value keeps the project's pairs out.
  m_sceneSetsLayers = ignore != physics.end();
  if (ignore == physics.end()) {
    for (auto [a, b] : m_projectIgnored) sim.SetLayersCollide(a, b, false);
  } else if (!ignore->is_array()) {
    Log::Warn("Physics settings: ignoreLayers is not a list of layer pairs");
  } else {
    for (const auto& pair : *ignore) {
      if (pair.is_array() && pair.size() == 2 && IsLayer(pair[0]) && IsLayer(pair[1]))
        sim.SetLayersCollide(pair[0].get<int>(), pair[1].get<int>(), false);
      else
        Log::Warn("Physics settings: ignoreLayers entry {} is not a pair of layers 0..31", pair.dump());
    }
  }
  auto g = physics.find("gravity");
  if (g != physics.end()) {
    if (g->is_array() && g->size() == 3 && std::all_of(g->begin(), g->end(), [](auto& v) { return v.is_number(); }))
      sim.SetGravity({(*g)[0].get<float>(), (*g)[1].get<float>(), (*g)[2].get<float>()});
    else
      Log::Warn("Physics settings: gravity is not three numbers");
  }
}

void PhysicsSystem::SetProjectIgnoredLayers(std::vector<LayerPair> pairs) {
  // Filtered before storing, so both places that apply the stored pairs can pass them on without a
  // range check.
  std::erase_if(pairs, [](LayerPair p) {
    const bool bad = p.first < 0 || p.first >= kLayerCount || p.second < 0 || p.second >= kLayerCount;
    if (bad) Log::Warn("Project layer rules: ({}, {}) is not a pair of layers 0..31", p.first, p.second);
    return bad;
  });
  m_projectIgnored = std::move(pairs);
  if (m_sceneSetsLayers) return;
  PhysicsWorld& sim = *m_simulation;
  // Everything collides again first, or pairs from an earlier call that the new list lacks would
  // stay ignored.
  for (int a = 0; a < kLayerCount; ++a)
    for (int b = a; b < kLayerCount; ++b) sim.SetLayersCollide(a, b, true);
  for (auto [a, b] : m_projectIgnored) sim.SetLayersCollide(a, b, false);
}

// ---------------------------------------------------------------- colliders

void PhysicsSystem::AddCollider(Collider& c) {
  // m_index is both the collider's slot in m_colliders and the mark that it is registered;
  // negative means it is not. A second call does nothing.
  if (c.m_index >= 0) return;
  c.m_index = static_cast<int>(m_colliders.size());
  m_colliders.push_back(&c);
  c.AddToPhysics(*this);
}

void PhysicsSystem::RemoveCollider(Collider& c) {
  if (c.m_index < 0) return;
  c.RemoveFromPhysics(*this);
  // Removes in constant time by moving the last entry into the gap, so list order is not kept:
  // taking B from [A, B, C] leaves [A, C], with C's index now 1.
  Collider* last = m_colliders.back();
  m_colliders[c.m_index] = last;
  last->m_index = c.m_index;
  m_colliders.pop_back();
  // Cleared last: when c is itself the last entry, the update of last->m_index writes to c and
  // would otherwise leave it looking registered.
  c.m_index = -1;
}

void PhysicsSystem::AttachShape(Collider& c) {
  DetachShape(c);
  PhysicsWorld& sim = *m_simulation;
  GameObject& object = c.GetGameObject();
  const Transform& t = object.GetTransform();
  Rigidbody* rb = c.RidesBodies() ? c.NearestRigidbody() : nullptr;
  if (rb && !rb->m_body) rb = nullptr;  // not added yet: it re-homes us when it is
  c.m_scale = t.LossyScale();
  // Recorded before the early return below, so a collider left out for an empty mesh is tried
  // again only when its shape fields change, not on every step with another warning.
  c.m_shapeFields = c.ShapeFields();
  ColliderShape shape = c.Shape(c.m_scale, m_scratch);
  if (auto* mesh = std::get_if<TriangleMesh>(&shape); mesh && mesh->indices.empty()) {
    Log::Warn("{} on '{}' has no valid triangles; it is left out of physics", c.GetType().name, object.Path());
    return;
  }
  Vec3 bodyPosition;
  Quat bodyRotation;
  if (rb) {
    const Transform& bt = rb->GetTransform();
    bodyPosition = bt.Position();
    bodyRotation = bt.Rotation();
    c.m_body = rb->m_body;
    c.m_rigidbody = rb;
  } else {
    bodyPosition = t.Position();
    bodyRotation = t.Rotation();
    c.m_body = sim.CreateBody({.type = BodyType::Static, .position = bodyPosition, .rotation = bodyRotation});
    c.m_ownsBody = true;
  }
  // The shape's pose is given relative to its body, which carries no scale. With an unrotated body
  // at (10, 0, 0) and a collider object at (12, 0, 0) whose centre is zero, the offset is (2, 0,
  // 0).
  const Quat toBody = bodyRotation.Inverse();
  c.m_layer = ClampLayer(object.Layer());
  c.m_collider = sim.CreateCollider(c.m_body, {.shape = shape,
                                               .center = toBody * (t.TransformPoint(c.center) - bodyPosition),
                                               .rotation = (toBody * t.Rotation()).Normalized(),
                                               .isTrigger = c.isTrigger,
                                               .layer = c.m_layer,
                                               .user = UserOf(c),
                                               .friction = c.friction,
                                               .restitution = c.restitution});
  // Transforms are counted only up to the body's object, so the body moving as a whole leaves the
  // stamp alone, while moving a child collider relative to it does not. Without a body, every
  // ancestor counts.
  c.m_poseStamp = PoseStamp(object, rb ? &rb->GetGameObject() : nullptr);
  c.m_center = c.center;
  c.m_friction = c.friction;
  c.m_restitution = c.restitution;
}

void PhysicsSystem::DetachShape(Collider& c) {
  m_simulation->DestroyCollider(c.m_collider);  // a dead id (its body went first) is ignored
  // Only a static body made by AttachShape is destroyed here; a ridden one belongs to its
  // Rigidbody and may hold other colliders.
  if (c.m_ownsBody) m_simulation->DestroyBody(c.m_body);
  c.m_collider = {};
  c.m_body = {};
  c.m_ownsBody = false;
  c.m_rigidbody = nullptr;
}

void PhysicsSystem::SyncShape(Collider& c) {
  if (!c.m_collider) {  // left out (an empty mesh) until its shape changes
    if (c.ShapeFields() != c.m_shapeFields) AttachShape(c);
    return;
  }
  PhysicsWorld& sim = *m_simulation;
  GameObject& object = c.GetGameObject();
  // Any of these needs a new shape. AttachShape also reads the current layer and pose, so the
  // checks further down can be skipped.
  if (c.isTrigger != sim.IsTrigger(c.m_collider) || c.ShapeFields() != c.m_shapeFields || !(c.center == c.m_center) ||
      c.friction != c.m_friction || c.restitution != c.m_restitution)
    return AttachShape(c);
  if (int layer = ClampLayer(object.Layer()); layer != c.m_layer) {
    sim.SetColliderLayer(c.m_collider, layer);
    c.m_layer = layer;
  }
  Rigidbody* rb = c.m_rigidbody.Get();
  const uint64_t stamp = PoseStamp(object, rb ? &rb->GetGameObject() : nullptr);
  if (stamp == c.m_poseStamp) return;
  const Transform& t = object.GetTransform();
  // A static collider moved from x = 0 to x = 5 at the same scale keeps its shape, because the
  // offset is relative to its own body. Scale is built into shape and offset, so changing it needs
  // a rebuild.
  if (c.m_ownsBody && t.LossyScale() == c.m_scale) {
    sim.SetBodyPose(c.m_body, t.Position(), t.Rotation());
    c.m_poseStamp = stamp;
  } else {
    AttachShape(c);  // rescaled, or moved relative to the body it rides
  }
}

void PhysicsSystem::RehomeColliders(GameObject& root) {
  for (Collider* c : root.GetComponentsInChildren<Collider>(true)) {
    if (c->m_index < 0 || !c->RidesBodies() || c->IsDestroyMarked() || !c->GetGameObject().ActiveInHierarchy())
      continue;
    Rigidbody* rb = c->NearestRigidbody();
    // In place means riding the nearest body's current id, or owning a static body when there is
    // none. Adding a Rigidbody above a static collider fails the test through m_ownsBody, so the
    // collider moves over to it.
    const bool unchanged = rb ? (!c->m_ownsBody && rb->m_body && c->m_body == rb->m_body) : c->m_ownsBody;
    if (!unchanged) AttachShape(*c);
  }
}

// ---------------------------------------------------------------- bodies

void PhysicsSystem::AddRigidbody(Rigidbody& rb) {
  if (rb.m_index >= 0) return;
  rb.m_index = static_cast<int>(m_bodies.size());
  m_bodies.push_back(&rb);
  const Transform& t = rb.GetTransform();
  rb.m_body = m_simulation->CreateBody({.type = rb.isKinematic ? BodyType::Kinematic : BodyType::Dynamic,
                                        .mass = std::max(rb.mass, 1e-3f),
                                        .useGravity = rb.useGravity,
                                        .position = t.Position(),
                                        .rotation = t.Rotation(),
                                        .linearDamping = DampingOf(rb.drag),
                                        .angularDamping = DampingOf(rb.angularDrag),
                                        .user = UserOf(rb)});
  rb.m_appliedKinematic = rb.isKinematic;
  rb.m_appliedGravity = rb.useGravity;
  rb.m_poseStamp = PoseStamp(rb.GetGameObject());
  // Must follow the creation of m_body: AttachShape passes over a Rigidbody without one and would
  // give the colliders static bodies instead.
  RehomeColliders(rb.GetGameObject());
}

void PhysicsSystem::RemoveRigidbody(Rigidbody& rb) {
  if (rb.m_index < 0) return;
  m_simulation->DestroyBody(rb.m_body);  // its colliders' pairs end without an exit
  // Cleared before RehomeColliders, so AttachShape cannot pick the destroyed body for the
  // colliders it re-attaches.
  rb.m_body = {};
  Rigidbody* last = m_bodies.back();
  m_bodies[rb.m_index] = last;
  last->m_index = rb.m_index;
  m_bodies.pop_back();
  rb.m_index = -1;
  RehomeColliders(rb.GetGameObject());
}

void PhysicsSystem::SyncRigidbody(Rigidbody& rb) {
  PhysicsWorld& sim = *m_simulation;
  // Flags go before the pose: m_appliedKinematic decides below how a move is made, and switching
  // to dynamic already applies the pose and renews the stamp, so it is not sent twice.
  if (rb.isKinematic != rb.m_appliedKinematic) rb.SetKinematic(rb.isKinematic);
  if (rb.useGravity != rb.m_appliedGravity) rb.SetUseGravity(rb.useGravity);
  const uint64_t stamp = PoseStamp(rb.GetGameObject());
  if (stamp != rb.m_poseStamp) {
    const Transform& t = rb.GetTransform();
    if (rb.m_appliedKinematic)
      sim.MoveKinematic(rb.m_body, t.Position(), t.Rotation());
    else
      sim.SetBodyPose(rb.m_body, t.Position(), t.Rotation());
    rb.m_poseStamp = stamp;
  }
  // Taken just before the step, because contacts resolved in it change the velocity; Deliver
  // builds a collision's relativeVelocity from it.
  rb.m_velocityBeforeStep = sim.LinearVelocity(rb.m_body);
}

// ---------------------------------------------------------------- the step

void PhysicsSystem::OnFixedStep(float dt) {
  PhysicsWorld& sim = *m_simulation;
  for (Rigidbody* rb : m_bodies) SyncRigidbody(*rb);
  for (size_t i = 0; i < m_colliders.size(); ++i) m_colliders[i]->SyncToPhysics(*this);

  sim.Step(dt);

  for (BodyId id : sim.MovedBodies()) {
    Rigidbody* rb = RigidbodyOf(sim.BodyUser(id));
    if (!rb || rb->m_body != id || rb->m_appliedKinematic) continue;
    rb->GetTransform().SetPositionAndRotation(sim.BodyPosition(id), sim.BodyRotation(id));
    // Renewed after the write, or the next SyncRigidbody would take the step's own result for a
    // move by game code and teleport the body.
    rb->m_poseStamp = PoseStamp(rb->GetGameObject());
  }

  // Handlers may change the world, which may clear the simulation's list: work on a copy.
  auto events = sim.Events();
  m_events.assign(events.begin(), events.end());
  for (const PhysicsEvent& e : m_events) Deliver(e);
}

void PhysicsSystem::Deliver(const PhysicsEvent& e) {
  // Looked up for each event, since an earlier handler may have destroyed either collider; the
  // event is then dropped for both sides.
  Collider* a = ColliderOf(e.userA);
  Collider* b = ColliderOf(e.userB);
  if (!a || !b) return;
  // An object's own colliders never report each other: the player's trigger volume
  // around its controller is not a contact.
  if (&a->GetGameObject() == &b->GetGameObject()) return;
  switch (e.type) {
    case PhysicsEventType::TriggerEnter:
    case PhysicsEventType::TriggerStay:
    case PhysicsEventType::TriggerExit: {
      const char* what = e.type == PhysicsEventType::TriggerEnter  ? "Trigger enter"
                         : e.type == PhysicsEventType::TriggerStay ? "Trigger stay"
                                                                   : "Trigger exit";
      auto call = [&](Component& c, Collider& other) {
        CallGuarded(c, what, [&] {
          if (e.type == PhysicsEventType::TriggerEnter) ComponentHooks::TriggerEnter(c, other);
          else if (e.type == PhysicsEventType::TriggerStay) ComponentHooks::TriggerStay(c, other);
          else ComponentHooks::TriggerExit(c, other);
        });
      };
      const uint32_t hook = e.type == PhysicsEventType::TriggerEnter  ? kHookTriggerEnter
                            : e.type == PhysicsEventType::TriggerStay ? kHookTriggerStay
                                                                      : kHookTriggerExit;
      DeliverTo(*a, *b, hook, call);
      DeliverTo(*b, *a, hook, call);
      break;
    }
    case PhysicsEventType::CollisionEnter: {
      if (!Listens(*a, kHookCollisionEnter) && !Listens(*b, kHookCollisionEnter)) return;
      Rigidbody* ra = a->m_rigidbody.Get();
      Rigidbody* rb = b->m_rigidbody.Get();
      const Vec3 va = ra ? ra->m_velocityBeforeStep : Vec3{};
      const Vec3 vb = rb ? rb->m_velocityBeforeStep : Vec3{};
      // Each side is told about the other. If a moves at (3, 0, 0) into a static b, toA gets (0,
      // 0, 0) - (3, 0, 0) = (-3, 0, 0) and toB gets (3, 0, 0); the normal is flipped likewise.
      const Collision toA{.collider = b,
                          .rigidbody = rb,
                          .gameObject = rb ? &rb->GetGameObject() : &b->GetGameObject(),
                          .point = e.point,
                          .normal = e.normal,
                          .relativeVelocity = vb - va,
                          .impactSpeed = e.relativeSpeed};
      // Built before any handler runs, so velocities changed by a's handlers do not alter what b's
      // handlers are told.
      const Collision toB{.collider = a,
                          .rigidbody = ra,
                          .gameObject = ra ? &ra->GetGameObject() : &a->GetGameObject(),
                          .point = e.point,
                          .normal = -e.normal,
                          .relativeVelocity = va - vb,
                          .impactSpeed = e.relativeSpeed};
      DeliverTo(*a, *b, kHookCollisionEnter, [&](Component& c, Collider&) {
        CallGuarded(c, "Collision enter", [&] { ComponentHooks::CollisionEnter(c, toA); });
      });
      DeliverTo(*b, *a, kHookCollisionEnter, [&](Component& c, Collider&) {
        CallGuarded(c, "Collision enter", [&] { ComponentHooks::CollisionEnter(c, toB); });
      });
      break;
    }
  }
}

namespace {

// Still the same live object as `expected`, not destroyed meanwhile: a handle lookup and a
// pointer comparison, no cast.
bool StillLive(const Object& expected, ObjectHandle h) {
  // The lookup comes first: `expected` is read only once the handle has resolved to that same
  // address.
  return Object::Resolve(h) == &expected && !expected.IsDestroyMarked();
}

}  // namespace

int PhysicsSystem::TargetObjects(Collider& self, GameObject* (&out)[2]) {
  out[0] = &self.GetGameObject();
  Rigidbody* rb = self.m_rigidbody.Get();
  // Null when the collider sits on the body's own object, which would otherwise hear each event
  // twice.
  out[1] = rb && &rb->GetGameObject() != out[0] ? &rb->GetGameObject() : nullptr;
  return out[1] ? 2 : 1;
}

bool PhysicsSystem::Listens(Collider& self, uint32_t hook) {
  GameObject* objects[2];
  const int n = TargetObjects(self, objects);
  for (int i = 0; i < n; ++i)
    for (auto& c : objects[i]->Components())
      if (c->OverriddenHooks() & hook) return true;
  return false;
}

// To every enabled component of `self`'s object, then of its body's object when that is
// another, whose type overrides `hook`. Stops as soon as a handler has taken either
// collider out of physics. The targets are gathered before the first call, so components
// added by a handler wait for the next event.
template <typename Call>
void PhysicsSystem::DeliverTo(Collider& self, Collider& other, uint32_t hook, Call call) {
  // Handles are taken before the first handler runs; afterwards a bare pointer cannot tell whether
  // its object still exists.
  const ObjectHandle selfHandle = self.GetHandle(), otherHandle = other.GetHandle();
  GameObject* objects[2];
  const int count = TargetObjects(self, objects);
  const ObjectHandle objectHandles[2] = {objects[0]->GetHandle(), count > 1 ? objects[1]->GetHandle() : ObjectHandle{}};
  for (int i = 0; i < count; ++i) {
    GameObject* object = objects[i];
    if (!StillLive(*object, objectHandles[i]) || !object->ActiveInHierarchy()) continue;
    m_targets.clear();
    for (auto& c : object->Components())
      if (c->OverriddenHooks() & hook) m_targets.push_back({c.get(), c->GetHandle()});
    for (const Target& t : m_targets) {
      // Checked before each call, and ends the whole delivery, including the body's object.
      // Disabling a collider is enough to trigger it.
      if (!StillLive(self, selfHandle) || !StillLive(other, otherHandle) || !self.IsActiveAndEnabled() ||
          !other.IsActiveAndEnabled())
        return;
      // A component that was removed or disabled is skipped by itself; the remaining targets still
      // hear the event.
      if (StillLive(*t.component, t.handle) && t.component->IsActiveAndEnabled()) call(*t.component, other);
    }
  }
}

}  // namespace wm
