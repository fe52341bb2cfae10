#pragma once
// Collider: the shape an object occupies in its world's physics. The layer is its object's
// layer; the component's enabled flag and its object's activity put it in and out of the
// world (leaving ends its pairs without exit events).
//
// A collider rides the body of the nearest Rigidbody on its object or an ancestor; without
// one it sits on a static body of its own that follows its object when game code moves it.
// Shapes take the object's world scale when they are added. Changes to the fields or the
// scale after that re-add the collider at the next physics step.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/physics/collider_def.hpp"
#include "platform/physics/physics_ids.hpp"

namespace wm {

class PhysicsSystem;
class Rigidbody;

// Scratch storage a shape may point into while it is being added.
struct ShapeScratch {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
};

class Collider : public Component {
  WM_COMPONENT(Collider, Component)
 public:
  bool isTrigger = false;
  Vec3 center;  // offset in the object's local space
  // Level geometry the navigation mesh is baked from (solid colliders only).
  bool navigationStatic = false;
  float friction = 0.6f;
  float restitution = 0.0f;

  // The Rigidbody whose body this collider rides: the nearest enabled one on its object or
  // an ancestor. Null for static colliders, meshes and controllers.
  Rigidbody* attachedRigidbody() const;
  // World-space triangles of this collider, wound outward, when it is navigation-static
  // and solid. False (nothing appended) otherwise.
  bool AppendNavigationTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;
  // Whether the collider is in its world's physics now.
  bool InPhysics() const { return static_cast<bool>(m_collider); }

 protected:
  Collider() = default;
  void OnEnabled() override;
  void OnDisabled() override;

  // The shape at world scale `scale`; a mesh points into `scratch`.
  virtual ColliderShape Shape(Vec3 scale, ShapeScratch& scratch) const { return Box{}; }
  // Appends the shape's triangles in the object's local space around `center`, unscaled
  // (indices into the whole `vertices`).
  virtual void AppendLocalTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {}
  // Whether outward winding may be fixed by turning triangles away from the centre
  // (convex primitives; a mesh keeps its own winding).
  virtual bool IsConvexPrimitive() const { return true; }
  // The fields the shape is made from, so a change made after adding is noticed.
  virtual std::array<float, 3> ShapeFields() const { return {}; }
  // Meshes and controllers never ride a Rigidbody.
  virtual bool RidesBodies() const { return true; }

  // The physics system's side; the character controller brings its own.
  virtual void AddToPhysics(PhysicsSystem& system);
  virtual void RemoveFromPhysics(PhysicsSystem& system);
  // Before each step: follows layer and pose changes made by game code.
  virtual void SyncToPhysics(PhysicsSystem& system);

  ColliderId m_collider;

 private:
  friend class PhysicsSystem;
  Rigidbody* NearestRigidbody() const;
  BodyId m_body;
  bool m_ownsBody = false;
  Ref<Rigidbody> m_rigidbody;  // the body it rides, when not its own
  uint64_t m_poseStamp = 0;
  int m_layer = 0;
  Vec3 m_scale = Vec3::One();
  std::array<float, 3> m_shapeFields{};
  Vec3 m_center;
  float m_friction = 0, m_restitution = 0;
  int m_index = -1;  // place in the system's list
};

}  // namespace wm
