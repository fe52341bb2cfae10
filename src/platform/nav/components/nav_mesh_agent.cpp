/*
 * Keeps the object's transform and m_agent, which does the walking, in step. Advance copies the
 * public fields into m_agent, takes in a pose written from outside, steps, then writes the result
 * back. m_poseStamp remembers the last pose taken in or written here, so code that writes the
 * transform must stamp it afterwards, or FollowTransform reads that pose back as an outside
 * change.
 */
#include "platform/nav/components/nav_mesh_agent.hpp"

#include "platform/nav/components/navigation_system.hpp"
#include "platform/physics/components/pose_stamp.hpp"

namespace wm {

using physics_detail::PoseStamp;

WM_REGISTER_COMPONENT(NavMeshAgent) {
  r.Field("speed", &NavMeshAgent::speed)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("autoBraking", &NavMeshAgent::autoBraking)
      .Field("updateRotation", &NavMeshAgent::updateRotation);
}

void NavMeshAgent::OnEnabled() { GetWorld().GetSystem<NavigationSystem>().Add(*this); }

void NavMeshAgent::OnDisabled() {
  if (auto* system = GetWorld().FindSystem<NavigationSystem>()) system->Remove(*this);
}

void NavMeshAgent::Attach(NavMesh* mesh) {
  m_agent.SetMesh(mesh);
  if (!mesh) return;
  const Transform& t = GetTransform();
  m_agent.SetYaw(t.EulerAngles().y);
  // A warp that succeeds also drops the destination, so changing meshes ends a walk; the snapped
  // position reaches the transform in Advance.
  m_agent.Warp(t.Position());
  m_poseStamp = PoseStamp(GetGameObject());
}

void NavMeshAgent::FollowTransform() {
  const uint64_t stamp = PoseStamp(GetGameObject());
  if (stamp == m_poseStamp) return;
  m_poseStamp = stamp;
  // Game code moved or turned the object. Only a move re-places the agent (which drops
  // its path); a turn keeps the path and the speed, the agent just faces the new way.
  const Transform& t = GetTransform();
  if (Distance(t.Position(), m_agent.Position()) > 1e-3f)
    m_agent.Warp(t.Position());
  else
    m_agent.SetYaw(t.EulerAngles().y);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  if (!m_agent.Mesh()) return false;
  // An outside move must be taken in first: its warp resets the path, and left until Advance it
  // would wipe the destination set below.
  FollowTransform();
  m_agent.SetDestination(target);
  return true;
}

bool NavMeshAgent::Warp(Vec3 position) {
  if (!m_agent.Warp(position)) return false;
  GetTransform().SetPosition(m_agent.Position());
  m_poseStamp = PoseStamp(GetGameObject());
  return true;
}

bool NavMeshAgent::CalculatePath(Vec3 target, NavPath& path) const {
  NavMesh* mesh = m_agent.Mesh();
  if (!mesh) {
    path.status = NavPath::Status::Invalid;
    path.corners.clear();
    return false;
  }
  // Starts from the transform, so a move not yet taken in counts; a partial path returns true.
  return mesh->FindPath(GetTransform().Position(), target, path) != NavPath::Status::Invalid;
}

bool NavMeshAgent::CanReach(Vec3 target) const {
  NavMesh* mesh = m_agent.Mesh();
  return mesh && mesh->Reachable(GetTransform().Position(), target);
}

void NavMeshAgent::Advance(float dt) {
  if (!m_agent.Mesh()) return;
  NavAgentParams& p = m_agent.Params();
  p.speed = speed;
  p.angularSpeed = angularSpeed;
  p.acceleration = acceleration;
  p.stoppingDistance = stoppingDistance;
  p.autoBraking = autoBraking;
  p.updateRotation = updateRotation;
  m_agent.SetStopped(isStopped);
  // Must precede the step, or the write-back below would overwrite the outside move.
  FollowTransform();
  m_agent.Step(dt);
  if (!m_agent.IsOnMesh()) return;
  Transform& t = GetTransform();
  t.SetPosition(m_agent.Position());
  if (updateRotation) t.SetRotation(m_agent.Rotation());
  m_poseStamp = PoseStamp(GetGameObject());
}

}  // namespace wm
