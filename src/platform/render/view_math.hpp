#pragma once
// Column-major 4×4 matrices (OpenGL's and glTF's order) and the view volume a frame is culled
// against. The view is left-handed: a camera looks along its +Z with +Y up; clip z runs -1..1
// over near..far.
#include <array>
#include <cmath>

#include "platform/core/math.hpp"

namespace wm {

using Mat4 = std::array<float, 16>;

inline constexpr Mat4 kIdentity4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

inline Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
      r[c * 4 + row] = s;
    }
  return r;
}

// Translation × rotation × scale.
inline Mat4 Compose(Vec3 t, Quat q, Vec3 s) {
  Vec3 x = q * Vec3{s.x, 0, 0}, y = q * Vec3{0, s.y, 0}, z = q * Vec3{0, 0, s.z};
  return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
}

inline Vec3 TransformPoint(const Mat4& m, Vec3 p) {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// The world-space box round a box of a matrix's local space.
inline void TransformBounds(const Mat4& m, Vec3 lo, Vec3 hi, Vec3& outLo, Vec3& outHi) {
  Vec3 c = TransformPoint(m, (lo + hi) * 0.5f), e = (hi - lo) * 0.5f;
  Vec3 r{std::fabs(m[0]) * e.x + std::fabs(m[4]) * e.y + std::fabs(m[8]) * e.z,
         std::fabs(m[1]) * e.x + std::fabs(m[5]) * e.y + std::fabs(m[9]) * e.z,
         std::fabs(m[2]) * e.x + std::fabs(m[6]) * e.y + std::fabs(m[10]) * e.z};
  outLo = c - r;
  outHi = c + r;
}

// The view of an eye at `position` turned by `rotation`.
inline Mat4 ViewMatrix(Vec3 position, Quat rotation) {
  Quat inv = rotation.Inverse();
  Vec3 x = inv * Vec3::Right(), y = inv * Vec3::Up(), z = inv * Vec3::Forward();
  Vec3 t = inv * (-position);
  return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
}

// `fovY` in degrees.
inline Mat4 Perspective(float fovY, float aspect, float n, float f) {
  float k = 1.0f / std::tan(fovY * kDegToRad * 0.5f);
  return {k / aspect, 0, 0, 0, 0, k, 0, 0, 0, 0, (f + n) / (f - n), 1, 0, 0, -2 * f * n / (f - n), 0};
}

// The six planes of a view-projection's clip volume, each (a, b, c, d) with a·x + b·y + c·z + d ≥ 0
// inside.
struct ViewVolume {
  std::array<std::array<float, 4>, 6> planes{};
  Vec3 eye;
  bool everything = true;  // no volume: nothing is culled

  static ViewVolume FromViewProjection(const Mat4& m, Vec3 eye) {
    ViewVolume v;
    v.eye = eye;
    v.everything = false;
    auto row = [&](int r) { return std::array<float, 4>{m[r], m[4 + r], m[8 + r], m[12 + r]}; };
    auto r3 = row(3);
    for (int i = 0; i < 3; ++i) {
      auto r = row(i);
      for (int k = 0; k < 4; ++k) {
        v.planes[size_t(2 * i)][size_t(k)] = r3[size_t(k)] + r[size_t(k)];
        v.planes[size_t(2 * i + 1)][size_t(k)] = r3[size_t(k)] - r[size_t(k)];
      }
    }
    return v;
  }
  // Whether any of the box may be seen.
  bool Overlaps(Vec3 lo, Vec3 hi) const {
    if (everything) return true;
    for (const auto& p : planes) {
      Vec3 far{p[0] >= 0 ? hi.x : lo.x, p[1] >= 0 ? hi.y : lo.y, p[2] >= 0 ? hi.z : lo.z};
      if (p[0] * far.x + p[1] * far.y + p[2] * far.z + p[3] < 0) return false;
    }
    return true;
  }
};

}  // namespace wm
