#include "enemy/behaviours/chase_sound.hpp"

#include "enemy/behaviours/boss_animation.hpp"
#include "enemy/behaviours/boss_turn.hpp"
#include "enemy/enemy_base.hpp"

WM_REGISTER_COMPONENT(ChaseSound) {}

void ChaseSound::UpdateBehaviorState(EnemyBase& e) {
  isFirst = false;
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
  wm::Transform& body = e.GetTransform();
  const wm::Vec3 noise = e.sound.soundPosition;
  wm::NavHit edge;
  if (wm::Distance(body.Position(), noise) < kArrivalDistance || !EnemyBase::FindNoiseEdge(noise, edge)) {
    e.sound = {};
    return;
  }
  if (agent) {
    // Turned before the destination is set: a turn re-places the agent and drops its path.
    TurnToward(body, agent->steeringTarget(), 5 * wm::Time::DeltaTime(), TurnBlend::Linear);
    agent->SetDestination(edge.position);
  }
}
