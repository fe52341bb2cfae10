#pragma once
// SkeletonPose: the nodes of one skinned model at one moment, and the bone palette its skin is
// drawn with. A frame lays clips over each other by weight (Apply: a walk, a run blended in by
// speed, the state being faded out), may turn a few nodes about their own origin in model space
// (a head looking about: Turn), then builds the node matrices and the palette (Finish).
// Sized to its model once (Bind); after that a frame allocates nothing. Visual only: gameplay
// never reads a pose.
#include <array>
#include <memory>
#include <vector>

#include "platform/render/model.hpp"
#include "platform/render/view_math.hpp"

namespace wm {

class SkeletonPose {
 public:
  // Nodes that may be turned in one frame (a neck and a head, with room to spare).
  static constexpr int kMaxTurns = 4;

  // Takes the model's nodes and skin, in the rest pose.
  void Bind(std::shared_ptr<const Model> model);
  const Model* GetModel() const { return m_model.get(); }
  // Every node back to its rest placement; turns cleared.
  void Rest();
  // Lays `clip` at `time` seconds over the pose: looping clips wrap, others hold their ends.
  // Weight 1 replaces what its channels key, 0 leaves it, between blends (rotations along the
  // shorter arc).
  void Apply(const ModelClip& clip, float time, float weight);
  // Turns `node` (and so everything below it) by `turn`, given in model space, about its own
  // origin; at most kMaxTurns a frame, the rest ignored.
  void Turn(int32_t node, Quat turn);
  // The node matrices and the palette from the pose so far.
  void Finish();

  // Model space, after Finish; the rest pose before.
  const Mat4& NodeMatrix(int32_t node) const { return m_world[size_t(node)]; }
  // Per joint of the model's skin: model space at bind time to model space now.
  const std::vector<Mat4>& Palette() const { return m_palette; }

  // Where `clip` is at `time` once wrapped or held.
  static float ClipTime(const ModelClip& clip, float time);

  // A place among a channel's keys: the key at or before the time, and the fraction to the next.
  struct Cursor {
    uint32_t key = 0;
    float t = 0;
  };
  static Cursor Find(const std::vector<float>& times, float time);

 private:
  std::shared_ptr<const Model> m_model;
  std::vector<Vec3> m_translation, m_scale;
  std::vector<Quat> m_rotation;
  std::vector<Mat4> m_world, m_palette;
  std::vector<Cursor> m_cursors;  // per run of key times of the clip being laid
  std::array<std::pair<int32_t, Quat>, kMaxTurns> m_turns{};
  int m_turnCount = 0;
};

}  // namespace wm
