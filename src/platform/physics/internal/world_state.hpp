#pragma once
// The state behind PhysicsWorld. Private to the physics .cpp files: the only header of
// this folder that names Bullet types.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/physics/internal/contact_dispatcher.hpp"
#include "platform/physics/internal/contact_tracker.hpp"
#include "platform/physics/internal/pair_set.hpp"
#include "platform/core/slot_pool.hpp"
#include "platform/physics/internal/sleep_aware_world.hpp"
#include "platform/physics/internal/trigger_test_cache.hpp"
#include "platform/physics/physics_world.hpp"

namespace wm::physics {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }

// Game data can carry a NaN or an infinity (a division by a zero length); Bullet would
// spread it through the broadphase, so such inputs are ignored at the door.
inline bool IsFinite(float f) { return std::isfinite(f); }
inline bool IsFinite(Vec3 v) { return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z); }
inline bool IsFinite(Quat q) { return IsFinite(q.x) && IsFinite(q.y) && IsFinite(q.z) && IsFinite(q.w); }

// What a Bullet collision object stands for: user index = kind, user index 2 = slot, user
// index 3 = the collider slot when the object is exactly one collider, else -1.
enum ObjectKind : int { kKindNone = 0, kKindBody = 1, kKindTrigger = 2, kKindController = 3 };

struct MeshData {
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
};

struct ColliderSlot {
  // What a query result names, together at the front.
  uint32_t generation = 0;
  BodyId bodyId;  // none for a controller's capsule
  uint64_t user = 0;
  bool alive = false;
  int body = -1;        // owning body slot
  int controller = -1;  // or owning controller slot
  Vec3 center;
  Quat rotation;
  bool isTrigger = false;
  bool enabled = true;
  bool isMesh = false;
  int layer = 0;
  float friction = 0.6f;
  float restitution = 0.0f;
  btCollisionShape* shape = nullptr;  // shared primitive, or mesh->shape
  std::unique_ptr<MeshData> mesh;
  std::unique_ptr<btGhostObject> trigger;  // triggers only
  bool triggerInWorld = false;
};

struct BodySlot {
  uint32_t generation = 0;
  bool alive = false;
  BodyType type = BodyType::Static;
  float mass = 1.0f;
  bool useGravity = true;
  bool allowSleep = true;
  bool enabled = true;
  bool inWorld = false;
  int triggerColliders = 0;  // how many of `colliders` are triggers
  uint64_t user = 0;
  std::unique_ptr<btRigidBody> rigid;
  std::unique_ptr<btCompoundShape> compound;  // when not exactly one plain solid collider
  std::vector<int> colliders;    // every collider slot of the body, in creation order
  std::vector<int> shapeChildren;  // collider slot of each child of the body's shape
  // Velocities before the step `preStep`, for the impact speed of new touches. Written for
  // awake bodies only: a sleeping body has none (Bullet zeroes them when it falls asleep,
  // and any velocity given to it wakes it).
  btVector3 preLinear{0, 0, 0};
  btVector3 preAngular{0, 0, 0};
  uint64_t preStep = 0;
};

// An enabled dynamic body, as the per-step loops read it.
struct DynamicBody {
  int slot;
  btRigidBody* rigid;
  bool wasActive = false;  // awake when the last step began
};

struct ControllerSlot {
  uint32_t generation = 0;
  bool alive = false;
  CharacterControllerDef def;  // position, height and center kept current
  std::unique_ptr<btCapsuleShape> shape;
  std::unique_ptr<btCollisionObject> object;
  int collider = -1;
  bool inWorld = false;
  // Bounds written since it entered the world (Bullet's own on entry lack the contact margin).
  bool placed = false;
  MoveFlags lastFlags;
};

// Primitive shapes are shared between colliders of equal size (a thousand crates, one
// box shape).
class ShapeCache {
 public:
  btCollisionShape* Acquire(const ColliderShape& shape);
  void Release(btCollisionShape* shape);
  ~ShapeCache();

 private:
  using Key = std::tuple<int, float, float, float>;
  struct Entry {
    std::unique_ptr<btCollisionShape> shape;
    int refs = 0;
  };
  std::map<Key, Entry> m_entries;
};

// Pools sized by the world's definition, so contacts come from them, not the heap.
inline btDefaultCollisionConstructionInfo CollisionInfo(int pool) {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = pool;
  info.m_defaultMaxCollisionAlgorithmPoolSize = pool;
  return info;
}

// Which broadphase pairs exist at all (Bullet asks once per new pair).
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(PhysicsWorld::Impl& w) : m_world(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

 private:
  PhysicsWorld::Impl& m_world;
};

}  // namespace wm::physics

namespace wm {

struct PhysicsWorld::Impl {
  Impl(const PhysicsWorldDef& def);
  ~Impl();

  // Bullet, in construction order (the pair cache calls the two callbacks until the
  // world is gone).
  physics::ContactTracker contacts;  // first in, last out: the dispatcher reports to it
  btDefaultCollisionConfiguration config;
  physics::ContactDispatcher dispatcher{&config, contacts};
  btGhostPairCallback ghostPairs;
  physics::PairFilter pairFilter{*this};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  physics::DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btEmptyShape emptyShape;
  btSphereShape querySphere{1.0f};
  btCollisionObject queryObject;
  btCollisionObject colliderProbe;  // one collider of a compound body, for exact tests

  physics::ShapeCache shapes;
  SlotPool<physics::BodySlot, BodyId> bodies;
  SlotPool<physics::ColliderSlot, ColliderId> colliders;
  SlotPool<physics::ControllerSlot, ControllerId> controllers;

  Vec3 gravity;
  LayerMask layerMasks[kLayerCount];
  float lastDt = 0.02f;

  uint64_t stepCount = 0;
  std::vector<PhysicsEvent> events;
  std::vector<PhysicsEvent> triggerScratch;
  std::vector<std::pair<int, PhysicsEvent>> touchScratch;  // new touches by manifold index
  std::vector<BodyId> moved;
  std::vector<physics::DynamicBody> dynamicBodies;  // unordered
  std::vector<int> triggers;  // slots of triggers in the world (unordered)
  physics::PairSet overlapping, overlappingNext;
  physics::TriggerTestCache triggerTests;
  // One bit per collider slot: an overlap's hits, read back in slot order.
  mutable std::vector<uint64_t> queryBits;
  mutable std::vector<const btCollisionObject*> queryObjects;

  // --- lookups ---
  static int Kind(const btCollisionObject* o) { return o->getUserIndex(); }
  static int Slot(const btCollisionObject* o) { return o->getUserIndex2(); }
  static bool IsDynamic(const btCollisionObject* o) {
    return Kind(o) == physics::kKindBody && !o->isStaticOrKinematicObject();
  }
  // Collider slot hit on `o`; `child` is the compound child index or -1.
  int ColliderOf(const btCollisionObject* o, int child) const {
    int single = o->getUserIndex3();
    return single >= 0 ? single : CompoundColliderOf(o, child);
  }
  int CompoundColliderOf(const btCollisionObject* o, int child) const;
  int OwnerBody(const btCollisionObject* o) const;  // -1 for controllers
  bool IsStatic(const btCollisionObject* o) const;
  BodyId BodyHandle(int slot) const { return slot < 0 ? BodyId{} : bodies.HandleOf(slot); }
  ColliderId ColliderHandle(int slot) const { return colliders.HandleOf(slot); }
  LayerMask MaskOf(int layer) const { return layerMasks[layer]; }

  // --- bodies and colliders ---
  void UpdateBounds(physics::BodySlot& b);  // after its pose was written
  void RebuildBody(int bodySlot);  // shape, mass, filters; re-enters the world
  void AddBodyToWorld(int bodySlot);
  void RemoveBodyFromWorld(int bodySlot);
  void ApplyGravity(physics::BodySlot& b);
  void SyncTrigger(int colliderSlot);
  void AddTrigger(int colliderSlot);
  void RemoveTrigger(int colliderSlot);
  void ForgetPairs(int colliderSlot);  // ends pairs without an exit
  void FreeCollider(int colliderSlot);  // after it left its body's shape
  void RefreshFilters();
  void SetDynamicListed(int bodySlot, bool listed);

  // --- steps ---
  void CollectTriggerEvents();
  // Exact overlap of a trigger and a collider (`other` may be the compound probe), kept
  // until either side moves.
  bool TriggerTouches(int trigger, int collider, btCollisionObject* ghost, btCollisionObject* other);
  void AddOverlap(int trigger, int collider);  // one step's overlap of the pair
  void CollectCollisionEvents();
  btVector3 PointVelocity(const btCollisionObject* o, const btVector3& point) const;

  // --- controllers ---
  void PlaceController(physics::ControllerSlot& c);  // capsule object follows def.position
  void AddControllerToWorld(physics::ControllerSlot& c);
  void RemoveControllerFromWorld(physics::ControllerSlot& c);
};

}  // namespace wm
