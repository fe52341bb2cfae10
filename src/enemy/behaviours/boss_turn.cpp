/*
 * Blends a body's rotation toward a level look at a point, a fraction per call.
 */
#include "enemy/behaviours/boss_turn.hpp"

wm::Quat LerpRotation(wm::Quat a, wm::Quat b, float t) {
  t = wm::Clamp01(t);
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A quaternion and its negative are the same rotation; flipping one when the dot product is
  // negative takes the shorter arc.
  if (dot < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return wm::Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .Normalized();
}

bool TurnToward(wm::Transform& body, wm::Vec3 point, float t, TurnBlend blend) {
  wm::Vec3 dir = point - body.Position();
  dir.y = 0;
  // A horizontal offset under 1e-6 gives no usable direction.
  if (dir.SqrLength() < 1e-12f) return false;
  const wm::Quat look = wm::Quat::LookRotation(dir);
  const wm::Quat from = body.Rotation();
  body.SetRotation(blend == TurnBlend::Linear ? LerpRotation(from, look, t) : wm::Slerp(from, look, wm::Clamp01(t)));
  return true;
}
