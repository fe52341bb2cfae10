#pragma once
// Rigidbody: puts its object, with the colliders on it and on its children, under the
// simulation. Dynamic bodies write their pose back to the object after each step; writing
// the object's transform teleports the body (a kinematic body is moved there instead, so it
// pushes what is in the way).
//
// The fields may be changed while running; they apply at the next physics step, except
// `mass`, which is read when the body is created (enabled).
#include "platform/core/engine.hpp"
#include "platform/physics/physics_ids.hpp"

namespace wm {

class PhysicsSystem;

class Rigidbody : public Component {
  WM_COMPONENT(Rigidbody, Component)
 public:
  float mass = 1.0f;
  bool isKinematic = false;
  bool useGravity = true;
  float drag = 0.0f;          // 1/s: velocity decays as exp(-drag · t)
  float angularDrag = 0.05f;  // 1/s, likewise for spin

  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // degrees per second
  void SetAngularVelocity(Vec3 degreesPerSecond);
  void AddImpulse(Vec3 impulse);
  // Switching off hands the body to the simulation where it stands, at rest.
  void SetKinematic(bool kinematic);
  void SetUseGravity(bool on);
  bool IsSleeping() const;
  BodyId Body() const { return m_body; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class PhysicsSystem;
  PhysicsSystem* System() const;
  BodyId m_body;
  uint64_t m_poseStamp = 0;
  bool m_appliedKinematic = false;
  bool m_appliedGravity = true;
  float m_appliedDrag = -1, m_appliedAngularDrag = -1;
  Vec3 m_velocityBeforeStep;
  int m_index = -1;
};

}  // namespace wm
