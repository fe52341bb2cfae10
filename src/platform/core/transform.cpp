/*
 * Works out world poses by recursing through the parents on every call; nothing is cached, so a
 * read costs the depth of the hierarchy. World setters convert to local values and go through the
 * local setters, which also bump the version.
 */
#include "platform/core/transform.hpp"

#include "platform/core/game_object.hpp"

namespace wm {

Transform* Transform::Parent() const {
  GameObject* p = m_owner->Parent();
  return p ? &p->GetTransform() : nullptr;
}

void Transform::SetLocalPosition(Vec3 p) {
  m_localPosition = p;
  ++m_version;
}
void Transform::SetLocalRotation(Quat q) {
  m_localRotation = q.Normalized();
  ++m_version;
}
void Transform::SetLocalScale(Vec3 s) {
  m_localScale = s;
  ++m_version;
}

Vec3 Transform::Position() const {
  const Transform* p = Parent();
  return p ? p->TransformPoint(m_localPosition) : m_localPosition;
}

Quat Transform::Rotation() const {
  const Transform* p = Parent();
  return p ? (p->Rotation() * m_localRotation).Normalized() : m_localRotation;
}

Vec3 Transform::LossyScale() const {
  const Transform* p = Parent();
  return p ? Scale(p->LossyScale(), m_localScale) : m_localScale;
}

void Transform::SetPosition(Vec3 p) {
  const Transform* parent = Parent();
  SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
  const Transform* parent = Parent();
  // World rotation is parent times local, so local is the parent's inverse times world, in that
  // order.
  SetLocalRotation(parent ? parent->Rotation().Inverse() * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  // Scale, then rotate, then move; InverseTransformPoint undoes these in reverse order.
  Vec3 p = Rotation() * Scale(LossyScale(), local);
  return Position() + p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 d = Rotation().Inverse() * (world - Position());
  Vec3 s = LossyScale();
  // An axis scaled to nearly 0 is divided by 1 instead, which keeps the result finite.
  auto safe = [](float v) { return std::fabs(v) < 1e-9f ? 1.0f : v; };
  return {d.x / safe(s.x), d.y / safe(s.y), d.z / safe(s.z)};
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
  Vec3 d = worldTarget - Position();
  // A target at the object's own position gives no direction, so the rotation is kept.
  if (d.SqrLength() < 1e-12f) return;
  SetRotation(Quat::LookRotation(d, up));
}

}  // namespace wm
