/*
 * Forwards calls on the component to its simulation body, reached through the world's physics
 * system. Enabling registers the component, which creates the body and fills m_body; disabling
 * removes it. The flag setters store both the public field and an applied copy, which
 * PhysicsSystem compares before each step to find fields written directly.
 */
#include "platform/physics/components/rigidbody.hpp"

#include "platform/physics/components/physics_system.hpp"
#include "platform/physics/components/pose_stamp.hpp"

namespace wm {

WM_REGISTER_COMPONENT(Rigidbody) {
  r.Field("mass", &Rigidbody::mass)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag);
}

// Null until the body exists, so getters then return zero or false, and velocity or impulse calls
// are dropped, not kept for later.
PhysicsSystem* Rigidbody::System() const { return m_body ? GetWorld().FindSystem<PhysicsSystem>() : nullptr; }

void Rigidbody::OnEnabled() { GetWorld().GetSystem<PhysicsSystem>().AddRigidbody(*this); }

void Rigidbody::OnDisabled() {
  if (auto* system = GetWorld().FindSystem<PhysicsSystem>()) system->RemoveRigidbody(*this);
}

Vec3 Rigidbody::velocity() const {
  auto* s = System();
  return s ? s->Simulation().LinearVelocity(m_body) : Vec3{};
}

void Rigidbody::SetVelocity(Vec3 v) {
  if (auto* s = System()) s->Simulation().SetLinearVelocity(m_body, v);
}

Vec3 Rigidbody::angularVelocity() const {
  auto* s = System();
  return s ? s->Simulation().AngularVelocity(m_body) : Vec3{};
}

void Rigidbody::SetAngularVelocity(Vec3 degreesPerSecond) {
  if (auto* s = System()) s->Simulation().SetAngularVelocity(m_body, degreesPerSecond);
}

void Rigidbody::AddImpulse(Vec3 impulse) {
  if (auto* s = System()) s->Simulation().AddImpulse(m_body, impulse);
}

bool Rigidbody::IsSleeping() const {
  auto* s = System();
  return s && s->Simulation().IsSleeping(m_body);
}

void Rigidbody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  PhysicsSystem* s = System();
  // The field is already stored, so a body not yet created takes the value from there when
  // enabled.
  if (!s || kinematic == m_appliedKinematic) return;
  PhysicsWorld& sim = s->Simulation();
  if (!kinematic) {
    // Handed over where the object stands now, even if it moved since the last step.
    const Transform& t = GetTransform();
    // Pose and stamp are settled together, so the next sync does not see the same move again.
    sim.SetBodyPose(m_body, t.Position(), t.Rotation());
    m_poseStamp = physics_detail::PoseStamp(GetGameObject());
  }
  sim.SetKinematic(m_body, kinematic);
  m_appliedKinematic = kinematic;
}

void Rigidbody::SetUseGravity(bool on) {
  useGravity = on;
  if (auto* s = System()) s->Simulation().SetUseGravity(m_body, on);
  m_appliedGravity = on;
}

}  // namespace wm
