/*
 * Blends animation clips into per-node translation, rotation and scale, then composes them into
 * node matrices and a bone palette. Bind sizes the buffers and leaves a finished rest pose. In a
 * frame, Rest resets the nodes, Apply blends each clip over what earlier calls left, Turn queues
 * extra rotations, and Finish builds the matrices and empties that queue. The order of Apply calls
 * matters, and nothing reaches the palette until Finish runs.
 */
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
  // Matrices are stored column by column, so 12 to 14 hold the translation. That of a is added to
  // the last column alone, because only there is b's fourth row 1.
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
  const float length2 = Dot4(q, q);
  // Between unit quaternions the flip above keeps the blend's length at about 0.71 or more, so
  // this catches zero or NaN input; a plain "<=" test would miss NaN.
  if (!(length2 > 1e-18f)) return a;
  const float k = 1 / std::sqrt(length2);  // one division, not four: this is the hot loop
  return {q.x * k, q.y * k, q.z * k, q.w * k};
}

Vec3 Lerp3(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// Translation × rotation × scale, the rotation's matrix straight from the quaternion.
Mat4 Placement(Vec3 t, Quat q, Vec3 s) {
  // Expects a unit quaternion; any other length gives a matrix that isn't a pure turn.
  const float x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
  const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2, xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  return {(1 - yy - zz) * s.x, (xy + wz) * s.x,     (xz - wy) * s.x,     0,  //
          (xy - wz) * s.y,     (1 - xx - zz) * s.y, (yz + wx) * s.y,     0,  //
          (xz + wy) * s.z,     (yz - wx) * s.z,     (1 - xx - yy) * s.z, 0,  //
          t.x,                 t.y,                 t.z,                 1};
}

}  // namespace

// Where `time` falls among one run of key times: the key before it and how far towards the next.
SkeletonPose::Cursor SkeletonPose::Find(const std::vector<float>& times, float time) {
  if (time <= times.front() || times.size() == 1) return {0, 0};
  if (time >= times.back()) return {uint32_t(times.size() - 1), 0};
  // For keys 0, 0.5, 1 and time 0.75 the first later key is index 2, so k is 1 and the fraction
  // 0.5. The two returns above make sure k + 1 exists.
  const size_t k = size_t(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
  const float span = times[k + 1] - times[k];
  return {uint32_t(k), span > 0 ? (time - times[k]) / span : 0};
}

namespace {

// The channel's value at the cursor: `width` floats into `out`. A rotation is left a hair short
// of unit length when `normalize` is off (keys a frame apart): the blend after it normalizes.
void Sample(const ModelChannel& ch, SkeletonPose::Cursor at, int width, float* out, bool normalize = true) {
  const float* a = ch.values.data() + size_t(at.key) * size_t(width);
  // Find gives the last key a fraction of 0, so returning here also keeps b from reading past the
  // values.
  if (ch.interpolation == ClipInterpolation::Step || at.t <= 0) {
    std::copy_n(a, width, out);
    return;
  }
  const float* b = a + width;
  const float t = at.t;
  if (width == 4) {
    const float s = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3] < 0 ? -1.0f : 1.0f;
    for (int i = 0; i < 4; ++i) out[i] = a[i] + (s * b[i] - a[i]) * t;
    if (normalize) {
      const float k = 1 / std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2] + out[3] * out[3]);
      for (int i = 0; i < 4; ++i) out[i] *= k;
    }
  } else {
    for (int i = 0; i < 3; ++i) out[i] = a[i] + (b[i] - a[i]) * t;
  }
}

}  // namespace

float SkeletonPose::ClipTime(const ModelClip& clip, float time) {
  if (!(clip.duration > 0) || !std::isfinite(time)) return 0;
  if (!clip.loop) return std::clamp(time, 0.0f, clip.duration);
  // fmod keeps the sign: with a duration of 2, time -0.5 gives -0.5 and wraps to 1.5.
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
  size_t sets = 0;
  if (m_model)
    for (const ModelClip& c : m_model->clips) sets = std::max(sets, c.keyTimes.size());
  // Room for the clip with the most runs of key times, so Apply need not allocate.
  m_cursors.resize(sets);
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
  if (clip.keyTimes.size() > m_cursors.size()) return;  // a clip of another model
  // Each run is searched once, however many channels share it.
  for (size_t i = 0; i < clip.keyTimes.size(); ++i) m_cursors[i] = Find(clip.keyTimes[i], time);
  for (const ModelChannel& ch : clip.channels) {
    if (ch.node < 0 || size_t(ch.node) >= nodes || ch.times >= clip.keyTimes.size()) continue;
    const size_t n = size_t(ch.node);
    const Cursor at = m_cursors[ch.times];
    float v[4];
    switch (ch.path) {
      case ClipPath::Translation:
        Sample(ch, at, 3, v);
        // From 1, a sampled 3 at weight 0.25 gives 1.5.
        m_translation[n] = Lerp3(m_translation[n], {v[0], v[1], v[2]}, weight);
        break;
      case ClipPath::Rotation:
        Sample(ch, at, 4, v, weight >= 1);
        if (weight >= 1) m_rotation[n] = {v[0], v[1], v[2], v[3]};
        else if (!(m_rotation[n] == Quat{v[0], v[1], v[2], v[3]})) m_rotation[n] = Nlerp(m_rotation[n], {v[0], v[1], v[2], v[3]}, weight);
        break;
      case ClipPath::Scale:
        Sample(ch, at, 3, v);
        m_scale[n] = Lerp3(m_scale[n], {v[0], v[1], v[2]}, weight);
        break;
    }
  }
}

// Must come after Rest, which drops queued turns, and before the Finish that is to show it.
void SkeletonPose::Turn(int32_t node, Quat turn) {
  if (m_turnCount < kMaxTurns && node >= 0 && size_t(node) < m_world.size()) m_turns[size_t(m_turnCount++)] = {node, turn};
}

void SkeletonPose::Finish() {
  if (!m_model) return;
  const std::vector<ModelNode>& nodes = m_model->nodes;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const Mat4 local = Placement(m_translation[i], m_rotation[i], m_scale[i]);
    const int32_t parent = nodes[i].parent;
    // The parent's matrix is already final, its turns included, because parents precede children;
    // this is how a turn carries down.
    m_world[i] = parent >= 0 ? MultiplyAffine(m_world[size_t(parent)], local) : local;
    for (int t = 0; t < m_turnCount; ++t) {
      if (m_turns[size_t(t)].first != int32_t(i)) continue;
      const Quat q = m_turns[size_t(t)].second;
      // Only the three axis columns turn; the translation stays, so the node pivots about its own
      // origin.
      for (int c = 0; c < 3; ++c) {
        const Vec3 axis = q * Vec3{m_world[i][c * 4], m_world[i][c * 4 + 1], m_world[i][c * 4 + 2]};
        m_world[i][c * 4] = axis.x, m_world[i][c * 4 + 1] = axis.y, m_world[i][c * 4 + 2] = axis.z;
      }
    }
  }
  const ModelSkin& skin = m_model->skin;
  // The inverse bind matrix takes a vertex from the bind pose into the joint's space, and the
  // joint's matrix takes it back out to where the joint is now.
  for (size_t j = 0; j < m_palette.size(); ++j) m_palette[j] = MultiplyAffine(m_world[size_t(skin.joints[j])], skin.inverseBind[j]);
  m_turnCount = 0;
}

}  // namespace wm
