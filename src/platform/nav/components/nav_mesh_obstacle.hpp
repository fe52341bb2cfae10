#pragma once
// NavMeshObstacle: a box that, while carving, cuts its footprint (grown by the agent radius)
// out of the navigation mesh, following its object's pose. Re-cutting costs a tile rebuild, so
// a moving obstacle re-cuts when it has moved `moveThreshold` or turned 5°, and once more where
// it comes to rest.
#include "platform/core/engine.hpp"
#include "platform/nav/nav_mesh.hpp"

namespace wm {

class NavigationSystem;

class NavMeshObstacle : public Component {
  WM_COMPONENT(NavMeshObstacle, Component)
 public:
  Vec3 center;              // local
  Vec3 size = Vec3::One();  // local, before the object's scale
  bool carving = true;
  float moveThreshold = 0.1f;  // m

  // Switches carving and applies it at once (the next path query sees it).
  void SetCarving(bool on);
  NavBoxObstacle Box() const;  // the box in world space, as it would be cut now

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class NavigationSystem;
  void Attach(NavMesh* mesh);
  void Follow();
  NavMesh* m_mesh = nullptr;
  NavObstacleId m_id;
  NavBoxObstacle m_applied, m_previous;
  int m_index = -1;
};

}  // namespace wm
