/*
 * Runs the boss toward a pending noise by way of a nearby mesh edge, and empties the shared noise
 * once that is done or impossible.
 */
#include "enemy/behaviours/chase_sound.hpp"

#include "enemy/behaviours/boss_turn.hpp"
#include "enemy/behaviours/run_step.hpp"
#include "enemy/enemy_base.hpp"

WM_REGISTER_COMPONENT(ChaseSound) {}

void ChaseSound::UpdateBehaviorState(EnemyBase& e) {
  isFirst = false;
  wm::NavMeshAgent* agent = StartRunning(e);
  wm::Transform& body = e.GetTransform();
  const wm::Vec3 noise = e.sound.soundPosition;
  wm::NavHit edge;
  // The distance test comes first, so arrival skips the edge search; past this line the edge has
  // been found.
  if (wm::Distance(body.Position(), noise) < kArrivalDistance || !EnemyBase::FindNoiseEdge(noise, edge)) {
    e.sound = {};
    return;
  }
  if (agent) {
    // Turned before the destination is set, so the agent steers from the new facing.
    TurnToward(body, agent->steeringTarget(), 5 * wm::Time::DeltaTime(), TurnBlend::Linear);
    agent->SetDestination(edge.position);
  }
}
