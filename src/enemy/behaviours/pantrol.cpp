/*
 * Steers the boss toward the brain's current waypoint, one step per frame. The choice of waypoint
 * lives in EnemyBase, so it survives a change of state.
 */
#include "enemy/behaviours/pantrol.hpp"

#include "enemy/behaviours/boss_animation.hpp"
#include "enemy/behaviours/boss_turn.hpp"
#include "enemy/enemy_base.hpp"

WM_REGISTER_COMPONENT(Pantrol) {}

void Pantrol::UpdateBehaviorState(EnemyBase& e) {
  wm::GameObject* waypoint = e.CurrentWaypoint();
  if (!waypoint) return;  // no waypoints in the scene: nowhere to go
  wm::NavMeshAgent* agent = e.navComponent.Get();
  if (agent && !agent->CanReach(waypoint->GetTransform().Position()))
    e.GetNextPointPantrol();

  wm::Transform& body = e.GetTransform();
  // Read again because the pick above may have changed it; the arrival test must measure the new
  // target.
  waypoint = e.CurrentWaypoint();
  if (waypoint && wm::Distance(body.Position(), waypoint->GetTransform().Position()) < kArrivalDistance) {
    // The brain's next decision replaces this state; arriving in effect picks the next waypoint.
    e.currentState = TypeBehavior::LookAround;
    e.lookAroundCoolDown = e.lookAroundTime;
    e.GetNextPointPantrol();
    waypoint = e.CurrentWaypoint();
  }

  if (agent) {
    TurnToward(body, agent->steeringTarget(), 5 * wm::Time::DeltaTime(), TurnBlend::Spherical);
    agent->speed = e.partrolSpeed;
    agent->isStopped = false;
  }
  if (wm::Animator* a = e.animator.Get()) {
    a->ResetTrigger(boss_animation::kAttack);
    a->ResetTrigger(boss_animation::kLookAround);
    a->SetBool(boss_animation::kIsWalking, true);
  }
  // Comes last because the turn writes the transform, which drops the agent's path; set earlier,
  // the destination would be lost.
  if (agent && waypoint) agent->SetDestination(waypoint->GetTransform().Position());
}
