#pragma once
// Animator: runs an animation controller on its object. Game code sets
// parameters; once a frame (frame step 4, after routines) the animator advances
// its current state by the scaled frame time × `speed` × the state's speed and
// takes at most one transition. Transitions are instant (no blending): there
// is no pose, only the state machine that game code and behaviours observe.
//
// - A trigger stays pending until a transition that tests it fires (which
//   consumes it) or ResetTrigger clears it.
// - At time scale 0 or speed 0 the animator stands still entirely: no time, no
//   transitions, no notifications; pending triggers wait.
// - Parameters the controller does not declare, or used as another type, are
//   ignored, with one warning per name and animator. Without a controller the
//   animator has no states and simply keeps whatever parameters it is given.
// - Each time it is enabled it starts over in the entry state (parameter values
//   are kept). Entering a state, the entry state included, notifies the
//   StateBehaviour components on this object and `stateEntered`; leaving one
//   notifies them and `stateExited`. Switching the object off leaves no state.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.hpp"
#include "platform/anim/animator_graph.hpp"
#include "platform/core/engine.hpp"

namespace wm {

class Animator : public Component {
  WM_COMPONENT(Animator, Component)
 public:
  Asset<AnimatorController> controller;  // e.g. "Animation/GuardController"
  float speed = 1;                       // playback speed; negative counts as 0

  // Replaces the controller and starts over in its entry state.
  void SetController(Asset<AnimatorController> asset);

  void SetBool(std::string_view name, bool value);
  // True while a bool is set or a trigger is pending.
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Empty when the controller has no states.
  const std::string& CurrentStateName() const;
  bool IsInState(std::string_view name) const;
  // Time in the current state over its length: 0.5 halfway, 2.25 a quarter into its third loop.
  float NormalizedTime() const;

  // The cross-fade the transition into the current state asks for (seconds); negative when it
  // names none or the state was entered by a restart. Visual only.
  float TransitionDuration() const { return m_transitionDuration; }

  // Per animator, raised with the state's name, after the StateBehaviours.
  Signal<std::string> stateEntered;
  Signal<std::string> stateExited;

  // One frame of `dt` seconds of scaled game time (the animation system calls it).
  void Advance(float dt);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  struct Parameter {
    std::string name;
    AnimatorParameterType type;
    float number = 0;  // float
    int integer = 0;   // int
    bool flag = false;  // bool, trigger
  };

  void Compile();
  void Restart();
  void ResetParameters();
  Parameter* Find(std::string_view name, AnimatorParameterType type, bool create);
  const Parameter* Find(std::string_view name, AnimatorParameterType type) const;
  void WarnOnce(std::string_view name, const std::string& message) const;
  bool ConditionsHold(const AnimatorGraph::Transition& t) const;
  bool ExitTimeReached(const AnimatorGraph::Transition& t) const;
  const AnimatorGraph::Transition* PickTransition() const;
  void TakeTransition(const AnimatorGraph::Transition& t);
  void NotifyEnter();
  void NotifyExit();

  std::shared_ptr<const AnimatorGraph> m_graph;
  std::vector<Parameter> m_parameters;
  mutable std::vector<std::string> m_warned;
  int m_state = -1;
  float m_stateTime = 0;
  float m_transitionDuration = -1;
  unsigned m_epoch = 0;         // bumped on every restart: an advance in progress stops
  bool m_entryPending = false;  // the current state's entry is notified at the next advance
};

}  // namespace wm
