#pragma once
// One simulated world of rigid bodies, colliders, triggers and capsule controllers.
//
// The caller owns the ids: every thing is created from a definition struct and named by
// a handle afterwards. Every collider belongs to a body; a collider without a rigid body
// of its own goes on a static body at its object's pose. Colliders of child objects go on
// the body of their nearest ancestor that has one, with `center`/`rotation` in that
// body's space.
//
// Events are collected during Step and read afterwards through Events(); nothing of the
// caller runs inside the simulation. Changing the world between steps is always safe.
//
// Limits and quirks:
// - Contacts between bodies filter by body: a body collides by the union of its enabled
//   solid colliders' layers. Ray casts, overlaps and controllers filter per collider.
// - Trigger pairs whose colliders are both static report nothing; neither do pairs of
//   two triangle meshes.
// - Writing the pose of a static body moves it without waking what rests on it.
#include <memory>
#include <optional>
#include <span>

#include "platform/core/math.hpp"
#include "platform/physics/body_def.hpp"
#include "platform/physics/character_controller_def.hpp"
#include "platform/physics/collider_def.hpp"
#include "platform/physics/physics_event.hpp"
#include "platform/physics/physics_ids.hpp"
#include "platform/physics/physics_query.hpp"

namespace wm {

struct PhysicsWorldDef {
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  // Contacts (touching pairs) served from pools made up front; more come from the heap. Each
  // costs about 1 KiB whether used or not (the house touches a dozen at a time; a scene of a
  // thousand loose props wants several thousand).
  int contactPool = 1024;
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const PhysicsWorldDef& def = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- world ---
  void SetGravity(Vec3 gravity);
  Vec3 Gravity() const;
  // Layer collision rules, symmetric; every pair of layers collides at first. Applies to
  // contacts and controller moves, not to queries (they take their own mask).
  void SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  LayerMask CollisionMask(int layer) const;

  // One fixed step of `dt` seconds; the caller decides how many per frame.
  void Step(float dt);
  // What the last Step reported; valid until the next Step.
  std::span<const PhysicsEvent> Events() const;
  // Dynamic bodies that were awake in the last Step (their poses may have changed).
  std::span<const BodyId> MovedBodies() const;

  // --- bodies ---
  BodyId CreateBody(const BodyDef& def);
  // Takes its colliders with it; their pairs end without an exit.
  void DestroyBody(BodyId body);
  bool IsValid(BodyId body) const;
  // A disabled body and its colliders leave the world (an inactive object), keeping their
  // settings; pairs end without an exit.
  void SetBodyEnabled(BodyId body, bool enabled);
  bool IsBodyEnabled(BodyId body) const;
  BodyType Type(BodyId body) const;
  uint64_t BodyUser(BodyId body) const;

  // Teleports: no velocity results from the jump (a dynamic body keeps its velocity).
  void SetBodyPose(BodyId body, Vec3 position, Quat rotation);
  // Kinematic bodies: reach this pose over the next step, pushing what is in the way.
  void MoveKinematic(BodyId body, Vec3 position, Quat rotation);
  Vec3 BodyPosition(BodyId body) const;
  Quat BodyRotation(BodyId body) const;

  void SetLinearVelocity(BodyId body, Vec3 velocity);
  Vec3 LinearVelocity(BodyId body) const;
  void SetAngularVelocity(BodyId body, Vec3 degreesPerSecond);
  Vec3 AngularVelocity(BodyId body) const;
  void AddImpulse(BodyId body, Vec3 impulse);  // at the centre of mass, wakes the body

  // Switches between Kinematic and Dynamic. Off hands the body to the simulation where it
  // stands, at rest unless `keepVelocity` (then with the velocity of its last move).
  void SetKinematic(BodyId body, bool kinematic, bool keepVelocity = false);
  bool IsKinematic(BodyId body) const;
  void SetUseGravity(BodyId body, bool useGravity);
  bool UsesGravity(BodyId body) const;
  bool IsSleeping(BodyId body) const;

  // --- colliders ---
  ColliderId CreateCollider(BodyId body, const ColliderDef& def);
  void DestroyCollider(ColliderId collider);
  bool IsValid(ColliderId collider) const;
  // A disabled collider neither collides nor reports; its pairs end without an exit.
  void SetColliderEnabled(ColliderId collider, bool enabled);
  bool IsColliderEnabled(ColliderId collider) const;
  void SetColliderLayer(ColliderId collider, int layer);
  int ColliderLayer(ColliderId collider) const;
  bool IsTrigger(ColliderId collider) const;
  BodyId ColliderBody(ColliderId collider) const;  // none for a controller's capsule
  uint64_t ColliderUser(ColliderId collider) const;

  // --- queries (colliders of disabled things are never found) ---
  // Closest hit along the ray; `direction` need not be unit length.
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                    const QueryFilter& filter = {}) const;
  // Every hit along the ray, nearest first; with more hits than room, the nearest ones.
  // Returns the number written.
  int RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::span<RaycastHit> out,
                 const QueryFilter& filter = {}) const;
  // Colliders that overlap the sphere, ordered by collider id; with more than fit, those of
  // the lowest ids. Returns the number written.
  int OverlapSphere(Vec3 center, float radius, std::span<OverlapHit> out,
                    const QueryFilter& filter = {}) const;

  // --- capsule character controllers ---
  ControllerId CreateController(const CharacterControllerDef& def);
  void DestroyController(ControllerId controller);
  bool IsValid(ControllerId controller) const;
  // Moves by `displacement`, sliding along what blocks it, climbing ledges up to the step
  // offset and refusing slopes steeper than the slope limit. A disabled controller stays.
  MoveFlags Move(ControllerId controller, Vec3 displacement);
  // Moves by velocity × dt, sliding at most `maxSlides` times (no step climbing); returns
  // the velocity left after the slides (what pressed into surfaces is removed). Surfaces
  // within `floorMaxAngle` of `up` count as floor.
  Vec3 MoveAndSlide(ControllerId controller, Vec3 velocity, float dt, Vec3 up = Vec3::Up(),
                    int maxSlides = 4, float floorMaxAngle = 45.0f);
  MoveFlags LastMoveFlags(ControllerId controller) const;
  bool IsGrounded(ControllerId controller) const;
  // Teleport, no sweep.
  void SetControllerPosition(ControllerId controller, Vec3 position);
  Vec3 ControllerPosition(ControllerId controller) const;
  // Crouch and stand: the capsule changes at once, even where it then overlaps something;
  // the next move pushes it out.
  void SetControllerHeight(ControllerId controller, float height);
  float ControllerHeight(ControllerId controller) const;
  void SetControllerCenter(ControllerId controller, Vec3 center);
  Vec3 ControllerCenter(ControllerId controller) const;
  // Disabled: neither moves nor blocks anything, and is not found by queries.
  void SetControllerEnabled(ControllerId controller, bool enabled);
  bool IsControllerEnabled(ControllerId controller) const;
  ColliderId ControllerCollider(ControllerId controller) const;

  // The state behind the facade; defined and used only by the physics .cpp files.
  struct Impl;

 private:
  std::unique_ptr<Impl> m_impl;
};

}  // namespace wm
