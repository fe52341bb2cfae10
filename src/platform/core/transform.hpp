#pragma once
// The pose of a game object: local position, rotation and scale relative to its
// parent; world values are derived through the parent chain.
#include <cstdint>

#include "platform/core/math.hpp"

namespace wm {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : m_owner(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& GetGameObject() const { return *m_owner; }
  Transform* Parent() const;

  Vec3 LocalPosition() const { return m_localPosition; }
  Quat LocalRotation() const { return m_localRotation; }
  Vec3 LocalScale() const { return m_localScale; }
  Vec3 LocalEulerAngles() const { return m_localRotation.EulerAngles(); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
  void SetLocalScale(Vec3 s);

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  Vec3 LossyScale() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  void SetPositionAndRotation(Vec3 p, Quat q);

  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }

  void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }
  // Turns about the object's own axes by Euler degrees.
  void RotateLocal(Vec3 degrees) { SetLocalRotation(m_localRotation * Quat::Euler(degrees)); }
  void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());

  // Bumped on every write to this transform (not its parents'): lets physics
  // notice that game code moved an object.
  uint32_t Version() const { return m_version; }

 private:
  GameObject* m_owner;
  Vec3 m_localPosition;
  Quat m_localRotation;
  Vec3 m_localScale = Vec3::One();
  uint32_t m_version = 0;
};

}  // namespace wm
