/*
 * Puts agent and animation into running and leaves the destination to the caller; a boss without
 * an agent still gets the animation.
 */
#include "enemy/behaviours/run_step.hpp"

#include "enemy/behaviours/boss_animation.hpp"
#include "enemy/enemy_base.hpp"

wm::NavMeshAgent* StartRunning(EnemyBase& e) {
  wm::NavMeshAgent* agent = e.navComponent.Get();
  if (agent) {
    agent->isStopped = false;
    agent->speed = e.runSpeed;
  }
  if (wm::Animator* a = e.animator.Get()) {
    a->ResetTrigger(boss_animation::kAttack);
    a->ResetTrigger(boss_animation::kLookAround);
    a->SetBool(boss_animation::kIsWalking, true);
  }
  return agent;
}
