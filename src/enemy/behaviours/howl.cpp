/*
 * Drops a pending swing and triggers the howl with walking off; the agent's own movement is left
 * as it was.
 */
#include "enemy/behaviours/howl.hpp"

#include "enemy/behaviours/boss_animation.hpp"
#include "enemy/enemy_base.hpp"

WM_REGISTER_COMPONENT(Howl) {}

void Howl::UpdateBehaviorState(EnemyBase& e) {
  isFirst = false;
  if (wm::Animator* a = e.animator.Get()) {
    a->ResetTrigger(boss_animation::kAttack);
    a->SetTrigger(boss_animation::kHowl);
    a->SetBool(boss_animation::kIsWalking, false);
  }
}
