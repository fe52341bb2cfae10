/*
 * Keeps a simulated capsule and its object's transform in agreement. Public fields are plain data,
 * so the m_applied copies remember what the simulation was last given, and Refresh compares the
 * two before each step and at the start of each Move. Position flows both ways: transform writes
 * go to the capsule through Refresh, and the result of Move goes back to the transform.
 */
#include "platform/physics/components/character_controller.hpp"

#include "platform/physics/components/physics_system.hpp"
#include "platform/physics/components/pose_stamp.hpp"

namespace wm {

WM_REGISTER_COMPONENT(CharacterController) {
  r.Field("height", &CharacterController::height)
      .Field("radius", &CharacterController::radius)
      .Field("stepOffset", &CharacterController::stepOffset)
      .Field("slopeLimit", &CharacterController::slopeLimit)
      .Field("skinWidth", &CharacterController::skinWidth);
}

void CharacterController::AddToPhysics(PhysicsSystem& system) {
  m_system = &system;
  GameObject& object = GetGameObject();
  // Clamped exactly as in Refresh; comparing a raw out-of-range layer there would look like a
  // change every time and rebuild the capsule.
  m_appliedLayer = std::clamp(object.Layer(), 0, kLayerCount - 1);
  m_controller = system.Simulation().CreateController({.position = object.GetTransform().Position(),
                                                       .height = height,
                                                       .radius = radius,
                                                       .center = center,
                                                       .stepOffset = stepOffset,
                                                       .slopeLimit = slopeLimit,
                                                       .skinWidth = skinWidth,
                                                       .layer = m_appliedLayer,
                                                       .user = PhysicsSystem::UserOf(*this)});
  m_collider = system.Simulation().ControllerCollider(m_controller);
  m_appliedHeight = height;
  m_appliedRadius = radius;
  m_appliedStep = stepOffset;
  m_appliedSlope = slopeLimit;
  m_appliedSkin = skinWidth;
  m_appliedCenter = center;
  m_version = physics_detail::PoseStamp(object);
}

void CharacterController::RemoveFromPhysics(PhysicsSystem& system) {
  system.Simulation().DestroyController(m_controller);
  // Clearing the ids and m_system makes InPhysics() false and turns the setters and queries below
  // into calls that leave the simulation alone.
  m_controller = {};
  m_collider = {};
  m_system = nullptr;
}

void CharacterController::SyncToPhysics(PhysicsSystem& system) { Refresh(system); }

void CharacterController::Refresh(PhysicsSystem& system) {
  GameObject& object = GetGameObject();
  // What the simulation cannot change in place makes a new capsule where this one stands.
  if (radius != m_appliedRadius || stepOffset != m_appliedStep || slopeLimit != m_appliedSlope ||
      skinWidth != m_appliedSkin || std::clamp(object.Layer(), 0, kLayerCount - 1) != m_appliedLayer) {
    // AddToPhysics reads every field and the transform afresh, so pending height, center and
    // position changes are covered too, hence the early return. The controller id changes here, so
    // an id taken earlier from Controller() no longer names this capsule.
    RemoveFromPhysics(system);
    AddToPhysics(system);
    return;
  }
  PhysicsWorld& sim = system.Simulation();
  if (height != m_appliedHeight) SetHeight(height);
  if (!(center == m_appliedCenter)) SetCenter(center);
  if (uint64_t stamp = physics_detail::PoseStamp(object); stamp != m_version) {
    sim.SetControllerPosition(m_controller, object.GetTransform().Position());
    m_version = stamp;
  }
}

CollisionFlags CharacterController::Move(Vec3 displacement) {
  if (!m_system || !IsActiveAndEnabled()) return {};
  // Pending edits go in first, so the displacement starts from the position and dimensions game
  // code last set.
  Refresh(*m_system);
  PhysicsWorld& sim = m_system->Simulation();
  const CollisionFlags flags = sim.Move(m_controller, displacement);
  GetTransform().SetPosition(sim.ControllerPosition(m_controller));
  m_version = physics_detail::PoseStamp(GetGameObject());
  return flags;
}

bool CharacterController::isGrounded() const { return m_system && m_system->Simulation().IsGrounded(m_controller); }

CollisionFlags CharacterController::collisionFlags() const {
  return m_system ? m_system->Simulation().LastMoveFlags(m_controller) : CollisionFlags{};
}

void CharacterController::SetHeight(float h) {
  height = h;
  // Outside physics only the field changes; AddToPhysics passes it on later. Inside, the applied
  // copy is updated as well, so Refresh does not send the same height again.
  if (!m_system) return;
  m_system->Simulation().SetControllerHeight(m_controller, h);
  m_appliedHeight = h;
}

void CharacterController::SetCenter(Vec3 c) {
  center = c;
  if (!m_system) return;
  m_system->Simulation().SetControllerCenter(m_controller, c);
  m_appliedCenter = c;
}

}  // namespace wm
