/*
 * Starts the search once per entry, then counts the brain's cool-down down by frame time.
 * ResetBehavior arms the entry step again.
 */
#include "enemy/behaviours/look_around.hpp"

#include "audio/audio_manager.hpp"
#include "enemy/behaviours/boss_animation.hpp"
#include "enemy/enemy_base.hpp"

WM_REGISTER_COMPONENT(LookAround) {}

void LookAround::UpdateBehaviorState(EnemyBase& e) {
  if (isFirst) {
    isFirst = false;
    boss = &e;
    e.lookAroundCoolDown = e.lookAroundTime;
    if (wm::NavMeshAgent* agent = e.navComponent.Get()) agent->isStopped = true;
    if (wm::Animator* a = e.animator.Get()) {
      a->SetBool(boss_animation::kIsWalking, false);
      a->SetTrigger(boss_animation::kLookAround);
    }
    AudioManager::PlaySound(kWhisperSound, e.GetTransform().Position());
  }
  // The entry frame spends time too, and the value may pass below zero, which the senses accept as
  // used up.
  e.lookAroundCoolDown -= wm::Time::DeltaTime();
}
