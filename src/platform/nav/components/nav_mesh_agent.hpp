#pragma once
// NavMeshAgent: walks its object over the navigation mesh toward a destination, writing the
// object's position (and, with updateRotation, its yaw) each frame. Writing the object's
// position teleports the agent onto the mesh there (dropping its path).
// The fields may be changed at any time; they apply at the next frame.
#include "platform/core/engine.hpp"
#include "platform/nav/nav_agent.hpp"

namespace wm {

class NavigationSystem;

class NavMeshAgent : public Component {
  WM_COMPONENT(NavMeshAgent, Component)
 public:
  float speed = 3.5f;
  float angularSpeed = 120.0f;  // degrees/s
  float acceleration = 8.0f;
  float stoppingDistance = 0.0f;
  bool autoBraking = true;
  bool updateRotation = true;
  bool isStopped = false;  // keeps the path, stands still

  // Asks for a path (computed in the next frame: pathPending until then). False without a mesh.
  bool SetDestination(Vec3 target);
  Vec3 destination() const { return m_agent.Destination(); }
  Vec3 velocity() const { return m_agent.Velocity(); }
  Vec3 steeringTarget() const { return m_agent.SteeringTarget(); }
  // Infinite while a path is pending, 0 without a path.
  float remainingDistance() const { return m_agent.RemainingDistance(); }
  bool hasPath() const { return m_agent.HasPath(); }
  bool pathPending() const { return m_agent.PathPending(); }
  NavPath::Status pathStatus() const { return m_agent.PathStatus(); }
  bool isOnNavMesh() const { return m_agent.IsOnMesh(); }
  // Teleports onto the mesh point nearest `position`; false when none is near.
  bool Warp(Vec3 position);
  // A path from the agent to `target` without following it; false when none (Invalid).
  bool CalculatePath(Vec3 target, NavPath& path) const;
  // Whether CalculatePath(target) would give a complete path, without searching one.
  bool CanReach(Vec3 target) const;
  void ResetPath() { m_agent.ResetPath(); }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class NavigationSystem;
  void Attach(NavMesh* mesh);
  // Takes a position game code wrote since the last frame.
  void FollowTransform();
  void Advance(float dt);
  NavAgent m_agent;
  uint64_t m_poseStamp = 0;
  int m_index = -1;
};

}  // namespace wm
