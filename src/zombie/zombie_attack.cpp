/*
 * Passes entry into the attack state on to the ZombieBehaviourAI on the animator's own object;
 * without one, nothing happens.
 */
#include "zombie/zombie_attack.hpp"

#include "platform/anim/animator.hpp"
#include "zombie/zombie_behaviour_ai.hpp"

WM_REGISTER_COMPONENT(ZombieAttack) {}

void ZombieAttack::OnStateEnter(wm::Animator& animator, const std::string&) {
  ZomebieAI = animator.GetGameObject().GetComponent<ZombieBehaviourAI>();
  if (ZombieBehaviourAI* zombie = ZomebieAI.Get()) zombie->EndGame();
}
