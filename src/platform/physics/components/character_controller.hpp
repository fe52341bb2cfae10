#pragma once
// CharacterController: an upright capsule moved by game code, sliding along what blocks
// it, climbing ledges up to `stepOffset` and refusing slopes steeper than `slopeLimit`.
// It is a collider: triggers see it and ray casts find it. No body: it never moves by itself.
// Disabled, it neither moves nor blocks. Writing the object's position teleports it.
#include "platform/physics/character_controller_def.hpp"
#include "platform/physics/components/collider.hpp"

namespace wm {

using CollisionFlags = MoveFlags;

class CharacterController : public Collider {
  WM_COMPONENT(CharacterController, Collider)
 public:
  // `center` (from Collider) is the offset from the object's pivot to the capsule's middle.
  float height = 2.0f;
  float radius = 0.5f;
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;
  float skinWidth = 0.02f;

  // Moves the object by `displacement` (world space); returns what the move touched.
  CollisionFlags Move(Vec3 displacement);
  bool isGrounded() const;
  CollisionFlags collisionFlags() const;
  // The capsule changes at once (crouch and stand); the next move pushes it out of overlaps.
  void SetHeight(float h);
  void SetCenter(Vec3 c);
  ControllerId Controller() const { return m_controller; }

 protected:
  void AddToPhysics(PhysicsSystem& system) override;
  void RemoveFromPhysics(PhysicsSystem& system) override;
  void SyncToPhysics(PhysicsSystem& system) override;
  bool RidesBodies() const override { return false; }

 private:
  // Applies field changes and transform writes made since the last move.
  void Refresh(PhysicsSystem& system);
  PhysicsSystem* m_system = nullptr;
  ControllerId m_controller;
  uint32_t m_version = 0;
  float m_appliedHeight = 0, m_appliedRadius = 0, m_appliedStep = 0, m_appliedSlope = 0, m_appliedSkin = 0;
  Vec3 m_appliedCenter;
  int m_appliedLayer = 0;
};

}  // namespace wm
