#pragma once
// Moves one agent over a navigation mesh: follows the corners of its path with acceleration,
// brakes to arrive, and stays on the mesh surface. A component wraps it, writes the position
// (and, with updateRotation, the facing) to its transform and calls Step once a frame.
// No crowd: agents do not avoid each other.
#include <cstdint>

#include "platform/core/math.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_path.hpp"

namespace wm {

struct NavAgentParams {
  float speed = 3.5f;             // m/s along the path
  float acceleration = 8.0f;      // m/s²; 0 or less reaches speed at once
  float angularSpeed = 120.0f;    // degrees/s the facing turns toward the motion
  float stoppingDistance = 0.0f;  // m short of the path's end where the agent halts
  bool autoBraking = true;        // slow down so the stop at the end is not abrupt
  bool updateRotation = true;     // turn the facing toward the motion
};

class NavAgent {
 public:
  // The mesh must outlive the agent, or be swapped out with SetMesh first.
  explicit NavAgent(NavMesh* mesh = nullptr, const NavAgentParams& params = {});

  void SetMesh(NavMesh* mesh);
  NavMesh* Mesh() const { return m_mesh; }
  NavAgentParams& Params() { return m_params; }
  const NavAgentParams& Params() const { return m_params; }

  // Teleports onto the mesh point nearest `position` and drops the path. False (and nothing
  // changes) when no mesh lies within the snap box.
  bool Warp(Vec3 position);
  // Asks for a path; it is computed in the next Step (PathPending until then). Asking again for
  // the same point keeps the current path.
  void SetDestination(Vec3 destination);
  void ResetPath();
  // A stopped agent keeps its path and destination but does not move.
  void SetStopped(bool stopped) { m_stopped = stopped; }
  void SetYaw(float degrees) { m_yaw = WrapAngle(degrees); }

  // One frame: re-paths when the destination or the mesh changed, then moves. dt <= 0 (time
  // scale 0) only re-paths.
  void Step(float dt);

  Vec3 Position() const { return m_position; }
  Vec3 Destination() const { return m_destination; }
  Vec3 Velocity() const { return m_velocity; }
  // The next corner the agent walks toward; its position when it has no path.
  Vec3 SteeringTarget() const;
  // Along the path's corners to its end; infinite while a path is pending, 0 without a path.
  float RemainingDistance() const;
  float Yaw() const { return m_yaw; }  // degrees, 0 faces +Z
  Quat Rotation() const { return Quat::AngleAxis(m_yaw, Vec3::Up()); }

  bool IsStopped() const { return m_stopped; }
  bool HasPath() const { return m_hasPath; }
  bool PathPending() const { return m_pathPending; }
  bool IsOnMesh() const { return m_polygon != 0; }
  NavPath::Status PathStatus() const { return m_path.status; }
  const NavPath& Path() const { return m_path; }

 private:
  bool SnapToMesh();
  void Repath();
  void Advance(float dt);
  void Turn(float dt);

  NavMesh* m_mesh = nullptr;
  NavAgentParams m_params;
  Vec3 m_position;
  Vec3 m_destination;
  Vec3 m_velocity;
  float m_speed = 0;  // current speed along the path
  float m_yaw = 0;
  NavPath m_path;
  int m_nextCorner = 0;
  std::uint32_t m_polygon = 0;       // mesh polygon under the agent; 0 = not on the mesh
  std::uint32_t m_meshRevision = 0;  // the mesh revision the polygon and path belong to
  bool m_hasDestination = false;
  bool m_pathPending = false;
  bool m_hasPath = false;
  bool m_stopped = false;
};

}  // namespace wm
