/*
 * Halts the agent and clears pending triggers, so no swing or search starts; the agent stays
 * stopped until Pantrol or StartRunning releases it.
 */
#include "enemy/behaviours/idle.hpp"

#include "enemy/behaviours/boss_animation.hpp"
#include "enemy/enemy_base.hpp"

WM_REGISTER_COMPONENT(Idle) {}

void Idle::UpdateBehaviorState(EnemyBase& e) {
  if (wm::NavMeshAgent* agent = e.navComponent.Get()) agent->isStopped = true;
  if (wm::Animator* a = e.animator.Get()) {
    a->ResetTrigger(boss_animation::kAttack);
    a->ResetTrigger(boss_animation::kLookAround);
    a->SetBool(boss_animation::kIsWalking, false);
  }
}
