/*
 * Keeps one box on the navigation mesh in step with its object. Attach adds the box to a mesh, and
 * Follow compares the current box each frame with the one last sent and the one seen a frame ago
 * to decide whether a new cut is worth it.
 */
#include "platform/nav/components/nav_mesh_obstacle.hpp"

#include <cmath>

#include "platform/nav/components/navigation_system.hpp"

namespace wm {

WM_REGISTER_COMPONENT(NavMeshObstacle) {
  r.Field("center", &NavMeshObstacle::center)
      .Field("size", &NavMeshObstacle::size)
      .Field("carving", &NavMeshObstacle::carving)
      .Field("moveThreshold", &NavMeshObstacle::moveThreshold);
}

void NavMeshObstacle::OnEnabled() { GetWorld().GetSystem<NavigationSystem>().Add(*this); }

void NavMeshObstacle::OnDisabled() {
  if (auto* system = GetWorld().FindSystem<NavigationSystem>()) system->Remove(*this);
}

NavBoxObstacle NavMeshObstacle::Box() const {
  const Transform& t = GetTransform();
  // A mirrored object has a negative scale: size 2 at scale -3 gives half = -3, which fabs below
  // turns into 3.
  const Vec3 half = Scale(size, t.LossyScale()) * 0.5f;
  return {.centre = t.TransformPoint(center),
          .halfExtents = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)},
          .yaw = t.EulerAngles().y,
          .carving = carving};
}

void NavMeshObstacle::Attach(NavMesh* mesh) {
  // The id belongs to the old mesh, which must therefore still be alive here.
  if (m_mesh && m_id) m_mesh->RemoveObstacle(m_id);
  m_mesh = mesh;
  m_id = {};
  if (!mesh) return;
  m_applied = m_previous = Box();
  m_id = mesh->AddObstacle(m_applied);
  if (!m_id) Log::Warn("Navigation obstacle on '{}' could not be added to the mesh", GetGameObject().Path());
}

void NavMeshObstacle::SetCarving(bool on) {
  carving = on;
  if (m_mesh && m_id && m_applied.carving != on) {
    // Recorded as applied so that the next Follow does not see a carving change and send the box
    // again.
    m_applied.carving = on;
    m_mesh->SetObstacleCarving(m_id, on);
  }
}

void NavMeshObstacle::Follow() {
  if (!m_mesh || !m_id) return;
  const NavBoxObstacle box = Box();
  const NavBoxObstacle previous = m_previous;
  // Saved before the early returns, so the rest test compares with the last frame even when
  // nothing was sent.
  m_previous = box;
  if (box == m_applied) return;
  const bool reshaped = box.carving != m_applied.carving || !(box.halfExtents == m_applied.halfExtents);
  const bool movedFar = Distance(box.centre, m_applied.centre) >= moveThreshold ||
                        std::fabs(DeltaAngle(box.yaw, m_applied.yaw)) >= 5.0f;
  // With a threshold of 0.1, a slide of 0.04 m sends nothing while it lasts; the first frame with
  // an unchanged box then sends the final pose.
  const bool cameToRest = box == previous;
  if (!reshaped && !movedFar && !cameToRest) return;
  m_applied = box;
  m_mesh->UpdateObstacle(m_id, box);
}

}  // namespace wm
