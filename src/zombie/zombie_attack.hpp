#pragma once
// ZombieAttack: sits on the zombie's animator for its attack state; entering the state
// starts the zombie's one-second damage routine.
#include "platform/anim/state_behaviour.hpp"

class ZombieBehaviourAI;

class ZombieAttack : public wm::StateBehaviour {
  WM_COMPONENT(ZombieAttack, wm::StateBehaviour)
 public:
  wm::Ref<ZombieBehaviourAI> ZomebieAI;  // found on entry

 protected:
  // During the animator's advance, on the main thread.
  void OnStateEnter(wm::Animator& animator, const std::string& stateName) override;
};
