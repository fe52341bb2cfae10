#include "platform/nav/nav_agent.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wm {
namespace {

// Closer than this to the stopping point counts as arrived.
constexpr float kArrived = 1e-4f;
// A new destination this close to the old one keeps the current path.
constexpr float kSameDestinationSqr = 1e-8f;

}  // namespace

NavAgent::NavAgent(NavMesh* mesh, const NavAgentParams& params) : m_mesh(mesh), m_params(params) {}

void NavAgent::SetMesh(NavMesh* mesh) {
  if (mesh == m_mesh) return;
  m_mesh = mesh;
  m_polygon = 0;
  if (m_hasDestination) m_pathPending = true;
}

bool NavAgent::Warp(Vec3 position) {
  if (!m_mesh) return false;
  Vec3 snapped;
  const std::uint32_t polygon = m_mesh->SnapToPolygon(position, snapped);
  if (!polygon) return false;
  m_position = snapped;
  m_polygon = polygon;
  m_meshRevision = m_mesh->Revision();
  ResetPath();
  return true;
}

void NavAgent::SetDestination(Vec3 destination) {
  if (m_hasDestination && (m_hasPath || m_pathPending) &&
      (destination - m_destination).SqrLength() < kSameDestinationSqr)
    return;
  m_destination = destination;
  m_hasDestination = true;
  m_pathPending = true;
}

void NavAgent::ResetPath() {
  m_hasDestination = false;
  m_pathPending = false;
  m_hasPath = false;
  m_path.corners.clear();
  m_path.status = NavPath::Status::Invalid;
  m_nextCorner = 0;
  m_speed = 0;
  m_velocity = {};
}

Vec3 NavAgent::SteeringTarget() const { return m_hasPath ? m_path.corners[m_nextCorner] : m_position; }

float NavAgent::RemainingDistance() const {
  if (m_pathPending) return std::numeric_limits<float>::infinity();
  if (!m_hasPath) return 0;
  float remaining = Distance(m_position, m_path.corners[m_nextCorner]);
  for (size_t i = m_nextCorner + 1; i < m_path.corners.size(); ++i)
    remaining += Distance(m_path.corners[i - 1], m_path.corners[i]);
  return remaining;
}

void NavAgent::Step(float dt) {
  if (!m_mesh) return;
  if (m_meshRevision != m_mesh->Revision()) {
    // Carving rebuilt tiles: polygon references changed, and the path may run through a closed door.
    m_meshRevision = m_mesh->Revision();
    m_polygon = 0;
    if (m_hasDestination) m_pathPending = true;
  }
  if (!m_polygon && !SnapToMesh()) {
    m_speed = 0;
    m_velocity = {};
    return;
  }
  if (m_pathPending) Repath();
  if (dt <= 0) return;
  if (!m_hasPath || m_stopped) {
    m_speed = 0;
    m_velocity = {};
    return;
  }
  Advance(dt);
  Turn(dt);
}

bool NavAgent::SnapToMesh() {
  Vec3 snapped;
  m_polygon = m_mesh->SnapToPolygon(m_position, snapped);
  if (m_polygon) m_position = snapped;
  return m_polygon != 0;
}

void NavAgent::Repath() {
  m_pathPending = false;
  m_hasPath = m_mesh->FindPath(m_position, m_destination, m_path) != NavPath::Status::Invalid;
  // Corner 0 is the start itself.
  m_nextCorner = m_hasPath ? std::min<int>(1, static_cast<int>(m_path.corners.size()) - 1) : 0;
}

void NavAgent::Advance(float dt) {
  const float toGo = RemainingDistance() - std::max(m_params.stoppingDistance, 0.0f);
  if (toGo <= kArrived) {
    m_speed = 0;
    m_velocity = {};
    return;
  }
  const float top = std::max(m_params.speed, 0.0f);
  const float accel = m_params.acceleration;
  if (accel > 0) {
    m_speed = m_speed < top ? std::min(top, m_speed + accel * dt) : std::max(top, m_speed - accel * dt);
    // The fastest speed from which slowing by accel * dt each step still halts on the stopping
    // point: v solves v² + 2·a·dt·v = 2·a·toGo, the step-by-step form of v² = 2·a·d.
    if (m_params.autoBraking) {
      const float slow = accel * dt;
      m_speed = std::min(m_speed, std::sqrt(slow * slow + 2 * accel * toGo) - slow);
    }
  } else {
    m_speed = top;
  }

  // Spend the frame's travel corner by corner; a corner reached with travel left goes on to the next.
  const Vec3 start = m_position;
  float budget = std::min(m_speed * dt, toGo);
  const int last = static_cast<int>(m_path.corners.size()) - 1;
  while (budget > 0) {
    const Vec3 corner = m_path.corners[m_nextCorner];
    const Vec3 toCorner = corner - m_position;
    const float length = toCorner.Length();
    const bool reaches = length <= budget;
    Vec3 next = reaches ? corner : m_position + toCorner * (budget / length);
    budget = reaches ? budget - length : 0;
    if (!m_mesh->FollowSurface(m_polygon, m_position, next)) {
      // The polygon vanished under the agent: find the surface again next frame.
      m_polygon = 0;
      break;
    }
    m_position = next;
    if (reaches) {
      if (m_nextCorner == last) break;
      ++m_nextCorner;
    }
  }
  m_velocity = (m_position - start) / dt;
}

void NavAgent::Turn(float dt) {
  if (!m_params.updateRotation) return;
  const Vec3 flat{m_velocity.x, 0, m_velocity.z};
  if (flat.SqrLength() < 1e-8f) return;
  const float wanted = std::atan2(flat.x, flat.z) * kRadToDeg;
  const float maxTurn = std::max(m_params.angularSpeed, 0.0f) * dt;
  m_yaw = WrapAngle(m_yaw + std::clamp(DeltaAngle(m_yaw, wanted), -maxTurn, maxTurn));
}

}  // namespace wm
