#pragma once
// An animation controller asset: the parameters, states and transitions an
// Animator runs. Loaded by resource path, e.g. "Animation/GuardController":
//
//   {"type": "AnimatorController",
//    "parameters": [{"name": "isWalking", "type": "bool"}, {"name": "Attack", "type": "trigger"}],
//    "entryState": "Idle",
//    "states": [{"name": "Idle", "length": 2, "loop": true}, {"name": "Attack", "length": 1.2, "loop": false}],
//    "transitions": [
//      {"from": "Any", "to": "Attack", "conditions": [{"parameter": "Attack"}]},
//      {"from": "Attack", "to": "Idle", "exitTime": 1}]}
//
// Parameter types: "bool", "trigger", "float", "int", each with an optional
// "default" value (bool: nonzero is true). A condition's "mode" is
// "true" (the default: bool set, trigger pending), "false", "greater", "less",
// "equals" or "notEqual", compared with its "value". A transition fires when all
// its conditions hold and, when it has an exitTime (normalized: 1 = one length
// of the state), once the state has played that far. Mistakes in the asset (an
// unknown state, parameter, type or mode; a transition with neither a condition
// nor an exit time) are content errors, reported when an Animator first uses it. A transition's
// optional "duration" is how long a figure playing the states' clips cross-fades (visual only:
// the state machine switches at once either way).
#include <string>
#include <vector>

#include "platform/core/reflect.hpp"

namespace wm {

struct AnimatorParameterDef {
  WM_RECORD(AnimatorParameterDef)
  std::string name;
  std::string type = "bool";
  float defaultValue = 0;  // bool: nonzero is true; int: truncated; trigger: ignored
};

struct AnimatorStateDef {
  WM_RECORD(AnimatorStateDef)
  std::string name;
  float length = 1;  // seconds of one play-through, > 0
  bool loop = true;  // false: holds its last frame once played
  float speed = 1;   // multiplies the animator's speed while in this state
};

struct AnimatorConditionDef {
  WM_RECORD(AnimatorConditionDef)
  std::string parameter;
  std::string mode;  // empty: "true"
  float value = 0;
};

struct AnimatorTransitionDef {
  WM_RECORD(AnimatorTransitionDef)
  std::string from;  // a state name, or "Any" for every state
  std::string to;
  std::vector<AnimatorConditionDef> conditions;
  float exitTime = -1;               // negative: no exit time
  bool canTransitionToSelf = false;  // "Any" transitions only: may re-enter the current state
  float duration = -1;               // seconds a figure cross-fades into `to`; negative: its own default
};

struct AnimatorController {
  WM_RECORD(AnimatorController)
  std::vector<AnimatorParameterDef> parameters;
  std::string entryState;  // empty: the first state
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransitionDef> transitions;
};

}  // namespace wm
