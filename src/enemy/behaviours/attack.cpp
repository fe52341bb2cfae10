/*
 * Turns the boss toward the player, then triggers the swing and holds the agent in place.
 */
#include "enemy/behaviours/attack.hpp"

#include "enemy/behaviours/boss_animation.hpp"
#include "enemy/behaviours/boss_turn.hpp"
#include "enemy/enemy_base.hpp"
#include "player/player_controller.hpp"

WM_REGISTER_COMPONENT(Attack) {}

void Attack::UpdateBehaviorState(EnemyBase& e) {
  PlayerController* player = e.player.Get();
  if (!player) return;
  wm::Transform& body = e.GetTransform();
  // At 60 frames per second t is 5/60, about a twelfth of the remaining turn.
  if (!TurnToward(body, player->GetTransform().Position(), 5 * wm::Time::DeltaTime(), TurnBlend::Linear)) return;
  if (wm::Animator* a = e.animator.Get()) {
    a->SetBool(boss_animation::kIsWalking, false);
    a->ResetTrigger(boss_animation::kLookAround);
    a->SetTrigger(boss_animation::kAttack);
  }
  // Its own position as destination holds the agent; set after the turn, which would drop the
  // path.
  if (wm::NavMeshAgent* agent = e.navComponent.Get()) agent->SetDestination(body.Position());
}
