#pragma once
// FigureAnimator: plays a skinned figure's clips on its MeshRenderer's pose. Visual only:
// gameplay never reads a pose, so a run plays the same with sampling on or off.
//
// What plays, first match wins:
//   - the clip a Timeline's pose track shows (Show), at the time the timeline gives;
//   - the clip named like the Animator's current state; a state a `blends` entry names plays
//     `from` blended into `to` by ground speed;
//   - `clip`.
// A change of what plays cross-fades over the controller transition's "duration", or `fade`.
// Locomotion clips (a groundSpeed in the model) play at the object's measured ground speed over
// the clip's, within [minRate, maxRate], so feet do not slide at patrol or chase speed; the clips
// of a blend share their phase. A figure in `turnState` turning faster than `turnSpeed` degrees a
// second plays `turnLeft` / `turnRight` instead. With `neck` and `head` bones named, the head
// turns toward LookAt's point within `lookYaw` and `lookPitch` degrees, eased over `lookTime`.
//
// When created with an Animator, every state of its controller must have its clip in the model
// (or, for a blended state, both clips): a content error naming both files otherwise.
// Runs in the late step (after animators, agents and timelines), and only while Sampling() is on:
// the window's renderer turns it on, so a headless run skips the work.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.hpp"

namespace wm {

class Animator;
class MeshRenderer;
class SkeletonPose;
struct Model;
struct ModelClip;

struct ClipBlend {
  WM_RECORD(ClipBlend)
  std::string state;  // the controller state it plays in
  std::string from;   // the clip at fromSpeed and below
  std::string to;     // the clip at toSpeed and above
  float fromSpeed = 0, toSpeed = 1;  // metres a second
};

class FigureAnimator : public Component {
  WM_COMPONENT(FigureAnimator, Component)
 public:
  Ref<MeshRenderer> renderer;  // none: the first MeshRenderer on this object or below it
  Ref<Animator> animator;      // none: this object's Animator, if it has one
  std::string clip;            // played without an animator state
  float fade = 0.25f;          // seconds
  std::vector<ClipBlend> blends;
  float minRate = 0.5f, maxRate = 2.0f;
  std::string turnState, turnLeft, turnRight;
  float turnSpeed = 60;  // degrees a second
  std::string neck, head;
  float lookYaw = 70, lookPitch = 35;  // degrees either way
  float lookTime = 0.3f;               // seconds to ease most of the way to a new aim
  float neckShare = 0.4f;              // of the turn, the rest is the head's

  // Where the head looks (world space) until LookAhead.
  void LookAt(Vec3 point);
  void LookAhead();
  // Shows `clipName` at `time` seconds of it over whatever the animator plays; empty: stop showing.
  void Show(std::string_view clipName, float time);

  // Process-wide: whether figures are posed at all.
  static void SetSampling(bool on);
  static bool Sampling();

  // What plays: its name (a state, a shown clip or `clip`), seconds into it, and its rate.
  const std::string& Playing() const { return m_key; }
  float PlayingTime() const { return m_current.time; }
  float PlaybackRate() const { return m_current.rate; }

  // The figure's clips against its controller's states (see above); throws ContentError.
  void CheckClips() const;
  // Throws ContentError naming the model unless it has the clip `name`; `what` says who asks.
  void CheckClip(const std::string& name, const std::string& what) const;
  // One frame of posing (the late step calls it while sampling is on).
  void Pose(float dt);

 protected:
  void OnCreated() override;
  void OnLateFrame() override;

 private:
  struct Layer {
    const ModelClip* a = nullptr;
    const ModelClip* b = nullptr;  // blended over `a` by `blend`, at the same phase
    float time = 0;                // seconds of `a`
    float rate = 1;
    float blend = 0;
  };

  MeshRenderer* Renderer() const;
  Animator* TheAnimator() const;
  bool Bind(MeshRenderer& r);
  void Start(std::string_view key, int blend, float fadeSeconds);
  void ApplyLayer(SkeletonPose& pose, const Layer& layer, float weight);
  void Aim(MeshRenderer& r, float dt);

  const Model* m_model = nullptr;  // the model the pose is bound to
  Ref<MeshRenderer> m_renderer;    // found once
  std::string m_boundPath;
  bool m_broken = false;  // the model could not be read: reported once
  std::string m_key;      // what plays
  int m_blend = -1;  // the entry of `blends` playing, or -1
  Layer m_current, m_previous;
  float m_fadeTime = 0, m_fadeLength = 0;
  std::string m_shown;
  float m_shownTime = 0;
  Vec3 m_lastPosition;
  float m_lastYaw = 0, m_speed = 0, m_yawSpeed = 0;
  bool m_measured = false;
  Vec3 m_lookPoint;
  bool m_looking = false;
  float m_aimYaw = 0, m_aimPitch = 0;
  int32_t m_neck = -1, m_head = -1;
};

}  // namespace wm
