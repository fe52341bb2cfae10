#pragma once
// What a Timeline drives, configured in the scene as lists on the component:
//
//   {"type": "Timeline", "duration": 6, "wrapMode": 0,
//    "activations": [{"target": "Cutscene/MomModel", "start": 0, "end": 4.5}],
//    "transforms":  [{"target": "Cutscene/Camera", "keys": [
//                       {"time": 0, "position": [0, 1.6, 0], "rotation": [0, 0, 0]},
//                       {"time": 6, "position": [2, 1.6, 3], "rotation": [0, 90, 0]}]}],
//    "animators":   [{"target": "Cutscene/MomModel", "keys": [{"time": 1, "parameter": "Wave"}]}],
//    "poses":       [{"target": "Cutscene/MomModel", "keys": [{"time": 0, "clip": "Greet"}]}],
//    "markers":     [{"time": 5.5, "name": "MomCallDaughter"}]}
//
// Activation, transform and pose tracks are state: applied from the time alone,
// also by Evaluate. Animator keys and markers are events: raised once as playback
// passes their time, never by Evaluate or by jumping the time.
#include <string>
#include <vector>

#include "platform/core/engine.hpp"

namespace wm {

class Animator;
class FigureAnimator;

// The target is active while start <= time <= end; several clips may name one
// target (active inside any of them). Outside every clip it is switched off.
struct ActivationClip {
  WM_RECORD(ActivationClip)
  Ref<GameObject> target;
  float start = 0;
  float end = 0;
};

struct TransformKey {
  WM_RECORD(TransformKey)
  float time = 0;
  Vec3 position;
  Quat rotation;  // Euler degrees in the scene file
};

// Local pose keyed over time, linear between keys (rotation along the shorter
// arc), the first key's pose before it and the last key's after it.
struct TransformTrack {
  WM_RECORD(TransformTrack)
  Ref<GameObject> target;
  bool position = true;  // drive the local position
  bool rotation = true;  // drive the local rotation
  std::vector<TransformKey> keys;
};

// action: "trigger" (the default), "resetTrigger", "bool" (value nonzero is
// true), "float" or "int".
struct AnimatorKey {
  WM_RECORD(AnimatorKey)
  float time = 0;
  std::string parameter;
  std::string action = "trigger";
  float value = 0;
};

struct AnimatorTrack {
  WM_RECORD(AnimatorTrack)
  Ref<Animator> target;
  std::vector<AnimatorKey> keys;
};

// From its time on (until the next key), a key shows its clip on the figure, from
// the clip's start; before the first key the figure plays what it would anyway.
struct PoseKey {
  WM_RECORD(PoseKey)
  float time = 0;
  std::string clip;
};

struct PoseTrack {
  WM_RECORD(PoseTrack)
  Ref<FigureAnimator> target;
  std::vector<PoseKey> keys;
};

struct TimelineMarker {
  WM_RECORD(TimelineMarker)
  float time = 0;
  std::string name;
};

}  // namespace wm
