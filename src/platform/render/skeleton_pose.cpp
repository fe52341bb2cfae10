#include "platform/render/skeleton_pose.hpp"

#include <algorithm>
#include <cmath>

namespace wm {
namespace {

// a × b for matrices whose last row is 0 0 0 1 (every placement here).
Mat4 MultiplyAffine(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c) {
    const float b0 = b[c * 4], b1 = b[c * 4 + 1], b2 = b[c * 4 + 2];
    for (int row = 0; row < 3; ++row) r[c * 4 + row] = a[row] * b0 + a[4 + row] * b1 + a[8 + row] * b2;
    r[c * 4 + 3] = 0;
  }
  r[12] += a[12];
  r[13] += a[13];
  r[14] += a[14];
  r[15] = 1;
  return r;
}

float Dot4(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Normalised linear blend along the shorter arc: for keys a frame apart and for blend weights,
// indistinguishable from a slerp and far cheaper.
Quat Nlerp(Quat a, Quat b, float t) {
  if (Dot4(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  return q.Normalized();
}

Vec3 Lerp3(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// The channel's value at `time`: `width` floats into `out`.
void Sample(const ModelChannel& ch, float time, int width, float* out) {
  const std::vector<float>& times = ch.times;
  const float* values = ch.values.data();
  if (time <= times.front() || times.size() == 1) {
    std::copy_n(values, width, out);
    return;
  }
  if (time >= times.back()) {
    std::copy_n(values + (times.size() - 1) * size_t(width), width, out);
    return;
  }
  const size_t k = size_t(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
  const float* a = values + k * size_t(width);
  const float span = times[k + 1] - times[k];
  if (ch.interpolation == ClipInterpolation::Step || span <= 0) {
    std::copy_n(a, width, out);
    return;
  }
  const float* b = a + width;
  const float t = (time - times[k]) / span;
  if (width == 4) {
    const Quat q = Nlerp({a[0], a[1], a[2], a[3]}, {b[0], b[1], b[2], b[3]}, t);
    out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
  } else {
    for (int i = 0; i < 3; ++i) out[i] = a[i] + (b[i] - a[i]) * t;
  }
}

}  // namespace

float SkeletonPose::ClipTime(const ModelClip& clip, float time) {
  if (!(clip.duration > 0) || !std::isfinite(time)) return 0;
  if (!clip.loop) return std::clamp(time, 0.0f, clip.duration);
  float t = std::fmod(time, clip.duration);
  return t < 0 ? t + clip.duration : t;
}

void SkeletonPose::Bind(std::shared_ptr<const Model> model) {
  m_model = std::move(model);
  const size_t nodes = m_model ? m_model->nodes.size() : 0;
  m_translation.resize(nodes);
  m_scale.resize(nodes);
  m_rotation.resize(nodes);
  m_world.resize(nodes);
  m_palette.resize(m_model ? m_model->skin.joints.size() : 0);
  Rest();
  Finish();
}

void SkeletonPose::Rest() {
  m_turnCount = 0;
  if (!m_model) return;
  for (size_t i = 0; i < m_model->nodes.size(); ++i) {
    const ModelNode& n = m_model->nodes[i];
    m_translation[i] = n.translation;
    m_rotation[i] = n.rotation;
    m_scale[i] = n.scale;
  }
}

void SkeletonPose::Apply(const ModelClip& clip, float time, float weight) {
  if (!m_model || !(weight > 0)) return;
  weight = std::min(weight, 1.0f);
  time = ClipTime(clip, time);
  const size_t nodes = m_translation.size();
  for (const ModelChannel& ch : clip.channels) {
    if (ch.node < 0 || size_t(ch.node) >= nodes) continue;  // a clip of another model
    const size_t n = size_t(ch.node);
    float v[4];
    switch (ch.path) {
      case ClipPath::Translation:
        Sample(ch, time, 3, v);
        m_translation[n] = Lerp3(m_translation[n], {v[0], v[1], v[2]}, weight);
        break;
      case ClipPath::Rotation:
        Sample(ch, time, 4, v);
        m_rotation[n] = weight >= 1 ? Quat{v[0], v[1], v[2], v[3]} : Nlerp(m_rotation[n], {v[0], v[1], v[2], v[3]}, weight);
        break;
      case ClipPath::Scale:
        Sample(ch, time, 3, v);
        m_scale[n] = Lerp3(m_scale[n], {v[0], v[1], v[2]}, weight);
        break;
    }
  }
}

void SkeletonPose::Turn(int32_t node, Quat turn) {
  if (m_turnCount < kMaxTurns && node >= 0 && size_t(node) < m_world.size()) m_turns[size_t(m_turnCount++)] = {node, turn};
}

void SkeletonPose::Finish() {
  if (!m_model) return;
  const std::vector<ModelNode>& nodes = m_model->nodes;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const Mat4 local = Compose(m_translation[i], m_rotation[i], m_scale[i]);
    const int32_t parent = nodes[i].parent;
    m_world[i] = parent >= 0 ? MultiplyAffine(m_world[size_t(parent)], local) : local;
    for (int t = 0; t < m_turnCount; ++t) {
      if (m_turns[size_t(t)].first != int32_t(i)) continue;
      const Quat q = m_turns[size_t(t)].second;
      for (int c = 0; c < 3; ++c) {
        const Vec3 axis = q * Vec3{m_world[i][c * 4], m_world[i][c * 4 + 1], m_world[i][c * 4 + 2]};
        m_world[i][c * 4] = axis.x, m_world[i][c * 4 + 1] = axis.y, m_world[i][c * 4 + 2] = axis.z;
      }
    }
  }
  const ModelSkin& skin = m_model->skin;
  for (size_t j = 0; j < m_palette.size(); ++j) m_palette[j] = MultiplyAffine(m_world[size_t(skin.joints[j])], skin.inverseBind[j]);
  m_turnCount = 0;
}

}  // namespace wm
