#pragma once
// StateBehaviour: a component beside an Animator that hears when the animator
// enters or leaves one of its states. Derive from it and override the hooks:
//
//   class ZombieAttack : public wm::StateBehaviour {
//     WM_COMPONENT(ZombieAttack, wm::StateBehaviour)
//    protected:
//     void OnStateEnter(wm::Animator& animator, const std::string& state) override;
//   };
//
// In the scene: {"type": "ZombieAttack", "state": "Attack"} on the animator's object.
#include <string>

#include "platform/core/engine.hpp"

namespace wm {

class Animator;

class StateBehaviour : public Component {
  WM_COMPONENT(StateBehaviour, Component)
 public:
  std::string state;  // the state it is attached to; empty: every state

  bool Listens(const std::string& stateName) const { return state.empty() || state == stateName; }

 protected:
  friend class Animator;
  // During the animator's advance (frame step 4), on the main thread, only while
  // this component is enabled and active. The entry state counts as entered
  // each time the animator is enabled.
  virtual void OnStateEnter(Animator& animator, const std::string& stateName) {}
  virtual void OnStateExit(Animator& animator, const std::string& stateName) {}
};

}  // namespace wm
