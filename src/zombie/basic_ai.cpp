/*
 * Moves an enemy with a navigation agent between random waypoints, then after a player. Think
 * picks Patrol or Chase from state once a frame, and OnTriggerEnter switches state and stores the
 * target. Both steps only set speed and destination; turning the body is left to OnLateFrame.
 */
#include "zombie/basic_ai.hpp"

#include "platform/physics/components/collider.hpp"
#include "zombie/wapoints.hpp"

WM_REGISTER_COMPONENT(BasicAI) {
  r.Field("partrolSpeed", &BasicAI::partrolSpeed).Field("chaseSpeed", &BasicAI::chaseSpeed);
}

void BasicAI::OnCreated() {
  agent = GetGameObject().GetComponent<wm::NavMeshAgent>();
  anim = GetGameObject().GetComponent<wm::Animator>();
  waypoints = FindWapoints(GetWorld());
  waypointInd = RandomWapoint(waypoints);
  // The agent must not rotate the body itself, or it would compete with the turning in
  // OnLateFrame.
  if (wm::NavMeshAgent* a = agent.Get()) a->updateRotation = false;
  state = State::patrol;
  alive = true;
  StartRoutine(Think());
}

wm::Routine BasicAI::Think() {
  while (alive) {
    if (state == State::chase)
      Chase();
    else
      Patrol();
    co_await wm::NextFrame{};
  }
}

void BasicAI::Patrol() {
  wm::NavMeshAgent* a = agent.Get();
  if (a) a->speed = partrolSpeed;
  const wm::GameObject* waypoint = WapointAt(waypoints, waypointInd);
  if (!waypoint) return;
  const wm::Vec3 at = waypoint->GetTransform().Position();
  if (wm::Distance(GetTransform().Position(), at) >= kWaypointArrival) {
    if (a) a->SetDestination(at);
    if (wm::Animator* animator = anim.Get()) animator->SetBool("Walk", true);
    wm::Log::Debug("1");
  } else {
    // Only the index changes here; the agent gets its new destination on the next frame. The draw
    // may repeat the same waypoint, in which case another draw follows.
    waypointInd = RandomWapoint(waypoints);
    wm::Log::Debug("2");
  }
}

void BasicAI::Chase() {
  wm::Log::Debug("Chase");
  wm::NavMeshAgent* a = agent.Get();
  if (!a) return;
  a->speed = chaseSpeed;
  if (const wm::GameObject* t = target.Get()) a->SetDestination(t->GetTransform().Position());
}

void BasicAI::OnTriggerEnter(wm::Collider& other) {
  if (!other.GetGameObject().CompareTag("Player")) return;
  state = State::chase;
  target = &other.GetGameObject();
}

void BasicAI::OnLateFrame() {
  const wm::NavMeshAgent* a = agent.Get();
  if (!a) return;
  wm::Transform& body = GetTransform();
  const wm::Vec3 dir = (a->steeringTarget() - body.Position()).Normalized();
  // A zero direction, as when standing on the steering target, gives no rotation to look along.
  if (dir.SqrLength() < 1e-12f) return;
  // Covers a share of the remaining angle: at 60 frames a second the factor is 5/60, about 0.083.
  body.SetRotation(wm::Slerp(body.Rotation(), wm::Quat::LookRotation(dir), kTurnRate * wm::Time::DeltaTime()));
}
