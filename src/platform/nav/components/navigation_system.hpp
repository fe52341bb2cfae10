#pragma once
// NavigationSystem: the navigation mesh of one world. Get it with
// world.GetSystem<NavigationSystem>().
//
// When a scene is activated, the mesh is baked (as a tile cache, so obstacles can carve it)
// from the triangles of the scene's enabled, navigation-static, solid colliders, with the
// scene's settings:
//   "settings": {"navigation": {"agentRadius": 0.4, "agentHeight": 2, "agentMaxClimb": 0.4,
//                "agentMaxSlope": 45, "cellSize": 0.1, "cellHeight": 0.1, "tileSize": 64,
//                "maxObstacles": 128}}
// Each frame (after routines and timed calls) obstacles follow their objects and agents
// advance with the scaled frame time.
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/engine.hpp"
#include "platform/nav/nav_mesh.hpp"

namespace wm {

class NavMeshAgent;
class NavMeshObstacle;

class NavigationSystem : public EngineSystem {
 public:
  explicit NavigationSystem(World& world);
  ~NavigationSystem() override;

  // The baked mesh, or null when the active scene has no navigation-static geometry.
  // Bakes the active scene first if nothing was baked yet (a system created after activation).
  NavMesh* Mesh();
  // Bakes `scene` now, replacing the mesh; agents and obstacles move onto the new one.
  // False when nothing could be baked (the mesh is then none). Geometry over the bake's limits
  // (CheckBakeSize) or bad settings are a ContentError naming the scene file and the collider.
  bool Bake(Scene& scene);
  // ContentError when a setting is not a finite number (or an integer where one is needed).
  static NavMeshSettings SettingsFrom(const nlohmann::json& navigation);

  int Order() const override { return 10; }
  void OnAdvance(const TimeState& time) override;
  void OnSceneActivated(Scene& scene) override { Bake(scene); }
  void OnSceneUnloading(Scene& scene) override;

 private:
  friend class NavMeshAgent;
  friend class NavMeshObstacle;
  void Add(NavMeshAgent& agent);
  void Remove(NavMeshAgent& agent);
  void Add(NavMeshObstacle& obstacle);
  void Remove(NavMeshObstacle& obstacle);
  void SetMesh(std::unique_ptr<NavMesh> mesh);

  World& m_world;
  std::unique_ptr<NavMesh> m_mesh;
  const Scene* m_meshScene = nullptr;
  bool m_baked = false;
  std::vector<NavMeshAgent*> m_agents;
  std::vector<NavMeshObstacle*> m_obstacles;
};

}  // namespace wm
