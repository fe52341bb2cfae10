// Colliders: shapes, their place in a body's shape, and trigger objects.
#include <algorithm>
#include <cassert>

#include "platform/physics/internal/world_state.hpp"
#include "platform/physics/physics_world.hpp"

namespace wm {

using namespace physics;

namespace {

// Floor for half extents and radii, so a zero or negative size still gives a solid shape.
constexpr float kMinSize = 1e-3f;

// A plain collider needs no offset inside its body, so its shape can serve as the body's shape
// without a compound. The comparison is exact: the slightest offset makes it not plain.
bool IsPlain(const ColliderSlot& c) {
  return c.center == Vec3{} && c.rotation == Quat::Identity();
}

btTransform LocalTransform(const ColliderSlot& c) { return ToBt(c.center, c.rotation.Normalized()); }

// Level meshes come from content files: a mesh without triangles or with an index past
// its vertices is refused rather than read out of bounds.
std::unique_ptr<MeshData> BuildMesh(const TriangleMesh& src) {
  // Whole triangles only: 7 indices give 2 triangles and the last index is not copied, though the
  // check below still covers it.
  size_t triangles = src.indices.size() / 3;
  if (triangles == 0) return nullptr;
  for (uint32_t i : src.indices)
    if (i >= src.vertices.size()) return nullptr;
  auto mesh = std::make_unique<MeshData>();
  mesh->vertices.assign(src.vertices.begin(), src.vertices.end());
  mesh->indices.assign(src.indices.begin(), src.indices.begin() + triangles * 3);
  btIndexedMesh part;
  part.m_numTriangles = int(triangles);
  // Bullet keeps these pointers and does not copy the arrays, so both vectors must stay unchanged
  // for as long as the shape lives. MeshData holds them together for that reason.
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = int(mesh->vertices.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
  part.m_vertexStride = sizeof(Vec3);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  mesh->array = std::make_unique<btTriangleIndexVertexArray>();
  mesh->array->addIndexedMesh(part, PHY_INTEGER);
  // The bounding tree is built here from the vertices, with quantized bounds (the true), so the
  // data must already be complete.
  mesh->shape = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
  return mesh;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Shared primitive shapes

btCollisionShape* ShapeCache::Acquire(const ColliderShape& shape) {
  Key key;
  if (auto* box = std::get_if<Box>(&shape)) {
    Vec3 h{std::max(box->halfExtents.x, kMinSize), std::max(box->halfExtents.y, kMinSize),
           std::max(box->halfExtents.z, kMinSize)};
    // The key starts with the kind and holds the sizes after the floor is applied, so all requests
    // that end up equal share one shape.
    key = {0, h.x, h.y, h.z};
  } else if (auto* sphere = std::get_if<Sphere>(&shape)) {
    key = {1, std::max(sphere->radius, kMinSize), 0.0f, 0.0f};
  } else if (auto* capsule = std::get_if<Capsule>(&shape)) {
    float r = std::max(capsule->radius, kMinSize);
    // Height counts both round ends and is at least twice the radius. Radius 0.5 and height 1.8
    // leave a 0.8 cylinder below; height 0.6 is raised to 1.0, which leaves 0, a sphere.
    key = {2, r, std::max(capsule->height, 2.0f * r), 0.0f};
  } else {
    assert(false && "meshes are not shared");
    return nullptr;
  }
  // A new key gets an entry with no shape and no references, filled in just below.
  Entry& e = m_entries[key];
  if (!e.shape) {
    auto [kind, a, b, c] = key;
    if (kind == 0) {
      auto box = std::make_unique<btBoxShape>(btVector3(a, b, c));
      // Bullet rounds box corners by the margin; keep it well inside small boxes.
      box->setMargin(std::min(box->getMargin(), 0.25f * std::min({a, b, c})));
      e.shape = std::move(box);
    } else if (kind == 1) {
      e.shape = std::make_unique<btSphereShape>(a);
    } else {
      e.shape = std::make_unique<btCapsuleShape>(a, b - 2.0f * a);
    }
  }
  // Counts each Acquire, first or not, so every one needs its own Release.
  ++e.refs;
  return e.shape.get();
}

// Searches by address, since the caller holds only the shape. The last reference destroys it, so
// no collision object may still use it by then; an address that is not in the cache is ignored.
void ShapeCache::Release(btCollisionShape* shape) {
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
    if (it->second.shape.get() != shape) continue;
    if (--it->second.refs == 0) m_entries.erase(it);
    return;
  }
}

ShapeCache::~ShapeCache() = default;

// ---------------------------------------------------------------------------------------
// Impl: body shapes and triggers

void PhysicsWorld::Impl::RebuildBody(int slot) {
  BodySlot& b = bodies[slot];
  // The body leaves the world before its shape, mass and flags change, and comes back at the end
  // only if it is enabled.
  RemoveBodyFromWorld(slot);
  btRigidBody& r = *b.rigid;
  // Child i of the compound is collider shapeChildren[i], which is how a hit on a child is traced
  // back to its collider. Both are filled in the same order and must stay so.
  b.shapeChildren.clear();
  for (int c : b.colliders)
    if (colliders[c].enabled && !colliders[c].isTrigger) b.shapeChildren.push_back(c);

  // The old compound stays alive until the body lets go of it.
  std::unique_ptr<btCompoundShape> old = std::move(b.compound);
  btCollisionShape* shape = &emptyShape;
  r.setUserIndex3(-1);
  // One plain solid collider is used directly, and user index 3 names it. A single collider with
  // an offset still needs a compound to carry that offset.
  if (b.shapeChildren.size() == 1 && IsPlain(colliders[b.shapeChildren[0]])) {
    shape = colliders[b.shapeChildren[0]].shape;
    r.setUserIndex3(b.shapeChildren[0]);
  } else if (!b.shapeChildren.empty()) {
    // Above 8 children the compound gets its own bounding tree; up to 8 they are simply gone
    // through in turn.
    b.compound = std::make_unique<btCompoundShape>(b.shapeChildren.size() > 8);
    for (int c : b.shapeChildren)
      b.compound->addChildShape(LocalTransform(colliders[c]), colliders[c].shape);
    shape = b.compound.get();
  }
  r.setCollisionShape(shape);

  // Both type flags are cleared first, so nothing of an earlier body type remains.
  int flags = r.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                        btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.type == BodyType::Dynamic) {
    btVector3 inertia(0, 0, 0);
    if (shape != &emptyShape) {
      assert(!shape->isConcave() && "a mesh cannot be dynamic");
      shape->calculateLocalInertia(b.mass, inertia);
    } else {
      // With no solid collider there is no shape to compute from. A tenth of the mass on each axis
      // (1 for mass 10) keeps the body able to turn, since Bullet takes zero inertia as infinite.
      inertia = btVector3(1, 1, 1) * (0.1f * b.mass);
    }
    r.setMassProps(b.mass, inertia);
    r.setCollisionFlags(flags);
    // A step that carries the body further than half its thinnest side is swept as a sphere
    // inside it: pushed or falling fast, a small body cannot pass through a thin wall.
    if (shape != &emptyShape) {
      btVector3 lo, hi;
      shape->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 extent = hi - lo;
      // A box with half extents 0.5, 0.5 and 0.1 is 0.2 at its thinnest: steps longer than 0.1 are
      // swept, with a sphere of radius 0.08. For a compound the bounds are those of all children
      // together.
      const btScalar thinnest = std::min({extent.x(), extent.y(), extent.z()});
      r.setCcdMotionThreshold(thinnest * 0.5f);
      r.setCcdSweptSphereRadius(thinnest * 0.4f);
    }
  } else {
    // Kinematic bodies keep the static flag too, as Bullet's own massless bodies do: it
    // leaves them out of its per-body dynamics loops, none of which acts on them.
    r.setMassProps(0.0f, btVector3(0, 0, 0));
    // Written after setMassProps, which changes the static flag itself according to the mass.
    r.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT |
                        (b.type == BodyType::Kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0));
  }
  // setMassProps sets only the local inertia; this turns it into world space for the current
  // orientation.
  r.updateInertiaTensor();
  // Bullet has one friction and restitution per body, so the first enabled solid collider in
  // creation order decides for all. A body with none keeps its previous values.
  if (!b.shapeChildren.empty()) {
    const ColliderSlot& first = colliders[b.shapeChildren[0]];
    r.setFriction(first.friction);
    r.setRestitution(first.restitution);
  }
  if (b.enabled) AddBodyToWorld(slot);
}

// Does nothing for a solid collider. Outside the world only the pose is written, as there are no
// broadphase bounds to update.
void PhysicsWorld::Impl::SyncTrigger(int slot) {
  ColliderSlot& c = colliders[slot];
  if (!c.isTrigger) return;
  c.trigger->setWorldTransform(bodies[c.body].rigid->getWorldTransform() * LocalTransform(c));
  if (c.triggerInWorld) world.updateSingleAabb(c.trigger.get());
}

// Can be called in any state: it acts only for an enabled trigger of an enabled body that is not
// in the world yet.
void PhysicsWorld::Impl::AddTrigger(int slot) {
  ColliderSlot& c = colliders[slot];
  if (!c.isTrigger || !c.enabled || c.triggerInWorld || !bodies[c.body].enabled) return;
  c.triggerInWorld = true;
  world.addCollisionObject(c.trigger.get(), int(LayerBit(c.layer)), int(layerMasks[c.layer]));
  // Comes after the flag is set, because SyncTrigger updates the bounds only of a trigger marked
  // as in the world.
  SyncTrigger(slot);
  triggers.push_back(slot);
}

void PhysicsWorld::Impl::RemoveTrigger(int slot) {
  ColliderSlot& c = colliders[slot];
  if (!c.triggerInWorld) return;
  world.removeCollisionObject(c.trigger.get());
  c.triggerInWorld = false;
  // Always found, since a slot is listed exactly while triggerInWorld is set. The last slot takes
  // its place, so the order of the list changes.
  auto it = std::find(triggers.begin(), triggers.end(), slot);
  *it = triggers.back();
  triggers.pop_back();
}

// Slots are reused, so a pair left in any of these three records could be taken for one of the
// next collider in the slot.
void PhysicsWorld::Impl::ForgetPairs(int slot) {
  contacts.Forget(uint32_t(slot));
  overlapping.EraseSlot(uint32_t(slot));
  triggerTests.ForgetSlot(uint32_t(slot));
}

// The order matters: the ghost object leaves the world before its shape may be destroyed, and the
// slot is freed last because the steps before it still read it.
void PhysicsWorld::Impl::FreeCollider(int slot) {
  RemoveTrigger(slot);
  ForgetPairs(slot);
  ColliderSlot& c = colliders[slot];
  // Only shapes from the cache are given back; a mesh shape belongs to its slot's MeshData.
  if (!c.isMesh && c.controller < 0) shapes.Release(c.shape);
  colliders.Free(slot);
}

// ---------------------------------------------------------------------------------------
// Colliders

ColliderId PhysicsWorld::CreateCollider(BodyId body, const ColliderDef& def) {
  Impl& w = *m_impl;
  int bodySlot = w.bodies.IndexOf(body);
  if (bodySlot < 0) return {};
  assert(def.layer >= 0 && def.layer < kLayerCount);
  std::unique_ptr<MeshData> mesh;
  if (auto* src = std::get_if<TriangleMesh>(&def.shape)) {
    assert(w.bodies[bodySlot].type != BodyType::Dynamic && "a mesh cannot be dynamic");
    // Built before a slot is allocated, so a refused mesh leaves nothing to undo.
    mesh = BuildMesh(*src);
    if (!mesh) return {};
  }
  int slot = w.colliders.Allocate();
  ColliderSlot& c = w.colliders[slot];
  c.body = bodySlot;
  c.bodyId = body;
  c.center = def.center;
  c.rotation = def.rotation;
  c.isTrigger = def.isTrigger;
  c.enabled = def.enabled;
  c.layer = std::clamp(def.layer, 0, kLayerCount - 1);
  c.user = def.user;
  c.friction = def.friction;
  c.restitution = def.restitution;
  c.isMesh = mesh != nullptr;
  // Must come before the move below, which empties `mesh`. The shape itself stays at the same
  // address, so the pointer remains good.
  c.shape = mesh ? static_cast<btCollisionShape*>(mesh->shape.get()) : w.shapes.Acquire(def.shape);
  c.mesh = std::move(mesh);
  if (c.isTrigger) {
    c.trigger = std::make_unique<btGhostObject>();
    c.trigger->setCollisionShape(c.shape);
    // Lets the trigger report overlaps without pushing anything.
    c.trigger->setCollisionFlags(c.trigger->getCollisionFlags() |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
    c.trigger->setUserIndex(kKindTrigger);
    c.trigger->setUserIndex2(slot);
    c.trigger->setUserIndex3(slot);
  }
  w.bodies[bodySlot].colliders.push_back(slot);
  w.bodies[bodySlot].triggerColliders += c.isTrigger;
  // AddTrigger itself passes over a disabled trigger. A disabled solid collider changes nothing in
  // the body's shape, so the rebuild waits until it is enabled.
  if (c.isTrigger)
    w.AddTrigger(slot);
  else if (c.enabled)
    w.RebuildBody(bodySlot);
  return w.ColliderHandle(slot);
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
  Impl& w = *m_impl;
  int slot = w.colliders.IndexOf(id);
  // A controller's capsule cannot be destroyed through its collider id.
  if (slot < 0 || w.colliders[slot].controller >= 0) return;
  ColliderSlot& c = w.colliders[slot];
  std::vector<int>& list = w.bodies[c.body].colliders;
  // Off the list before the rebuild, which would otherwise put it back into the shape.
  list.erase(std::find(list.begin(), list.end(), slot));
  w.bodies[c.body].triggerColliders -= c.isTrigger;
  if (!c.isTrigger && c.enabled) w.RebuildBody(c.body);
  // Last, once the rebuilt body no longer refers to the shape that this may destroy.
  w.FreeCollider(slot);
}

bool PhysicsWorld::IsValid(ColliderId id) const { return m_impl->colliders.Find(id) != nullptr; }

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
  Impl& w = *m_impl;
  int slot = w.colliders.IndexOf(id);
  if (slot < 0) return;
  ColliderSlot& c = w.colliders[slot];
  if (c.controller >= 0) return SetControllerEnabled(w.controllers.HandleOf(c.controller), enabled);
  if (c.enabled == enabled) return;
  // Set before the calls below, since AddTrigger and RebuildBody both read it.
  c.enabled = enabled;
  if (c.isTrigger) {
    if (enabled) w.AddTrigger(slot); else w.RemoveTrigger(slot);
  } else {
    w.RebuildBody(c.body);
  }
  if (!enabled) w.ForgetPairs(slot);
}

bool PhysicsWorld::IsColliderEnabled(ColliderId id) const {
  const ColliderSlot* c = m_impl->colliders.Find(id);
  return c && c->enabled;
}

void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
  Impl& w = *m_impl;
  int slot = w.colliders.IndexOf(id);
  if (slot < 0) return;
  assert(layer >= 0 && layer < kLayerCount);
  ColliderSlot& c = w.colliders[slot];
  layer = std::clamp(layer, 0, kLayerCount - 1);
  if (c.layer == layer) return;
  // Stored before the object re-enters the world, because Bullet takes the filter group and mask
  // when an object is added. The shape is unchanged, so a solid body needs no rebuild.
  c.layer = layer;
  if (c.controller >= 0) {
    ControllerSlot& ctl = w.controllers[c.controller];
    ctl.def.layer = layer;
    if (ctl.inWorld) {
      w.RemoveControllerFromWorld(ctl);
      w.AddControllerToWorld(ctl);
    }
  } else if (c.isTrigger) {
    if (c.triggerInWorld) {
      w.RemoveTrigger(slot);
      w.AddTrigger(slot);
    }
  } else if (w.bodies[c.body].inWorld) {
    w.RemoveBodyFromWorld(c.body);
    w.AddBodyToWorld(c.body);
  }
}

int PhysicsWorld::ColliderLayer(ColliderId id) const {
  const ColliderSlot* c = m_impl->colliders.Find(id);
  // An outdated id gives 0, which is also a real layer; IsValid tells the two apart.
  return c ? c->layer : 0;
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
  const ColliderSlot* c = m_impl->colliders.Find(id);
  return c && c->isTrigger;
}

BodyId PhysicsWorld::ColliderBody(ColliderId id) const {
  const ColliderSlot* c = m_impl->colliders.Find(id);
  // A controller's capsule has body slot -1, which gives an empty id, as an outdated collider id
  // does.
  return c ? m_impl->BodyHandle(c->body) : BodyId{};
}

uint64_t PhysicsWorld::ColliderUser(ColliderId id) const {
  const ColliderSlot* c = m_impl->colliders.Find(id);
  return c ? c->user : 0;
}

}  // namespace wm
