/*
 * Builds, reads back and blends rotations held as unit quaternions. RotateTowards measures the gap
 * with AngleBetween and turns its step limit into a fraction for Slerp. The blending functions do
 * not normalize their inputs, so callers must pass unit quaternions.
 */
#include "platform/core/math.hpp"

namespace wm {

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() < 1e-12f) return Identity();
  Vec3 r = Cross(up, f);
  if (r.SqrLength() < 1e-12f) r = Cross(Vec3::Forward(), f);  // looking straight up or down
  r = r.Normalized();
  Vec3 u = Cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by four times the component it takes from the diagonal, chosen to stay
  // well away from zero. Facing (0,0,-1) has trace -1, so the m11 branch runs with s = 4 and gives
  // (0,1,0,0).
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Vec3 Quat::EulerAngles() const {
  // q = Y(yaw) * X(pitch) * Z(roll). Rotation matrix entries that isolate each angle:
  float m12 = 2 * (y * z - w * x);  // -sin(pitch)
  float pitch;
  float yaw, roll;
  // Near 90 degrees of pitch, yaw and roll turn about the same axis, so roll is set to 0 and yaw
  // takes the whole turn. This also keeps rounded values above 1 out of asin.
  if (std::fabs(m12) >= 0.99999f) {
    pitch = std::copysign(kPi / 2, -m12);
    yaw = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
    roll = 0;
  } else {
    pitch = std::asin(-m12);
    yaw = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
    roll = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
  }
  return {WrapAngle(pitch * kRadToDeg), WrapAngle(yaw * kRadToDeg), WrapAngle(roll * kRadToDeg)};
}

float AngleBetween(Quat a, Quat b) {
  // q and -q are the same rotation, hence the absolute value; the min keeps rounding from pushing
  // acos out of its domain.
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

Quat Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // Negating b keeps its rotation but picks the shorter arc.
  if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  // Nearly equal rotations would divide by a sine close to zero, so they are blended linearly and
  // renormalized.
  if (d > 0.9995f) {
    return Quat{LerpF(a.x, b.x, t), LerpF(a.y, b.y, t), LerpF(a.z, b.z, t), LerpF(a.w, b.w, t)}.Normalized();
  }
  float th = std::acos(d), s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = AngleBetween(from, to);
  if (angle < 1e-4f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3; a limit beyond the gap lands on the target.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace wm
