/*
 * Owns the navigation mesh of a world and drives the agents and obstacles on it. Bake collects
 * collider triangles, checks them against the limits, builds the mesh and hands it to SetMesh,
 * which re-attaches every registered component. Components hold plain pointers to the mesh, so
 * each swap has to go through SetMesh. They register themselves when enabled and leave when
 * disabled, and each stores its own slot in the list as m_index.
 */
#include "platform/nav/components/navigation_system.hpp"

#include <nlohmann/json.hpp>

#include <type_traits>

#include "platform/core/content_error.hpp"
#include "platform/io/json_checked.hpp"
#include "platform/nav/components/nav_mesh_agent.hpp"
#include "platform/nav/components/nav_mesh_obstacle.hpp"
#include "platform/physics/components/collider.hpp"

namespace wm {
NavigationSystem::NavigationSystem(World& world) : m_world(world) {}
NavigationSystem::~NavigationSystem() = default;

NavMeshSettings NavigationSystem::SettingsFrom(const nlohmann::json& nav) {
  NavMeshSettings s;
  s.mode = NavBakeMode::TileCache;  // doors carve
  if (!nav.is_object()) return s;
  const JsonPlace at{"scene settings", "\"navigation\""};
  // A missing key leaves the default in place. The field's type picks the reader; remove_reference
  // is needed because decltype(field) is a reference here and would never equal int.
  auto number = [&](const char* key, auto& field) {
    auto it = nav.find(key);
    if (it == nav.end()) return;
    if constexpr (std::is_same_v<std::remove_reference_t<decltype(field)>, int>)
      field = static_cast<int>(AsInt(*it, at.Member(key)));
    else
      field = AsFloat(*it, at.Member(key));  // finite; the bake checks the ranges
  };
  number("agentRadius", s.agentRadius);
  number("agentHeight", s.agentHeight);
  number("agentMaxClimb", s.agentMaxClimb);
  number("agentMaxSlope", s.agentMaxSlope);
  number("cellSize", s.cellSize);
  number("cellHeight", s.cellHeight);
  number("tileSize", s.tileSizeCells);
  number("maxObstacles", s.maxObstacles);
  return s;
}

bool NavigationSystem::Bake(Scene& scene) {
  // Set before any work, so a scene that throws, fails to bake or has no geometry is not baked
  // again by each later Mesh() call or frame.
  m_baked = true;
  const nlohmann::json& settings = scene.Settings();
  static const nlohmann::json kNone = nlohmann::json::object();
  // Both branches give an iterator of the same value, so the comparison with end() below also
  // holds when the settings are not an object.
  auto it = settings.is_object() ? settings.find("navigation") : settings.end();
  NavMeshSettings navSettings;
  try {
    navSettings = SettingsFrom(it != settings.end() ? *it : kNone);
  } catch (const ContentError& e) {
    // SettingsFrom does not know which scene it reads, so the file name is put in front here.
    throw ContentError(scene.SourceFile() + ": " + e.what());
  }

  // Geometry over the bake's limits is broken content: named by its collider, before any work.
  NavGeometry geometry;
  for (auto& root : scene.Roots())
    for (Collider* c : root->GetComponentsInChildren<Collider>())
      if (c->IsActiveAndEnabled() && !c->IsDestroyMarked()) {
        // Where this collider's vertices begin: after 300 vertices from earlier colliders, first
        // is 300. Checking after each collider lets the error name the one at fault.
        const size_t first = geometry.vertices.size();
        c->AppendNavigationTriangles(geometry.vertices, geometry.indices);
        if (std::string why = CheckBakeSize(geometry, navSettings, first); !why.empty())
          throw ContentError(scene.SourceFile() + ": object '" + c->GetGameObject().Path() + "': " +
                             c->GetType().name + ": " + why);
      }
  if (std::string why = CheckBakeSize(geometry, navSettings); !why.empty())
    throw ContentError(scene.SourceFile() + ": the scene's navigation geometry: " + why);
  // No geometry is not an error; the components are detached and the scene runs without a mesh.
  if (geometry.Empty()) {
    SetMesh(nullptr);
    return false;
  }
  NavBakeResult result = NavMesh::Bake(geometry, navSettings);
  if (!result.mesh) {
    Log::Error("Navigation mesh for scene '{}' failed to bake: {}", scene.Name(), result.error);
    SetMesh(nullptr);
    return false;
  }
  const NavBakeStats& stats = result.mesh->Stats();
  Log::Info("Navigation mesh for scene '{}' baked in {:.1f} ms: {} triangles, {} tiles, {} polygons", scene.Name(),
            stats.seconds * 1000.0, geometry.TriangleCount(), stats.tiles, stats.polygons);
  SetMesh(std::move(result.mesh));
  // Has to follow SetMesh, which clears m_meshScene.
  m_meshScene = &scene;
  return true;
}

// Agents and obstacles move over before the old mesh goes.
void NavigationSystem::SetMesh(std::unique_ptr<NavMesh> mesh) {
  // Obstacles call RemoveObstacle on the mesh they still point to while attaching to the new one,
  // so the old mesh is held until this function returns.
  std::unique_ptr<NavMesh> old = std::move(m_mesh);
  m_mesh = std::move(mesh);
  m_meshScene = nullptr;
  for (NavMeshObstacle* o : m_obstacles) o->Attach(m_mesh.get());
  for (NavMeshAgent* a : m_agents) a->Attach(m_mesh.get());
}

NavMesh* NavigationSystem::Mesh() {
  // The flag decides, not the pointer: a null mesh can be the valid result of a finished bake.
  if (!m_baked)
    if (Scene* active = m_world.ActiveScene()) Bake(*active);
  return m_mesh.get();
}

void NavigationSystem::OnSceneUnloading(Scene& scene) {
  // Unloading a scene other than the one the mesh came from leaves the mesh in use.
  if (m_meshScene != &scene) return;
  SetMesh(nullptr);
  // Lets the next Mesh() call or frame bake whichever scene is active then.
  m_baked = false;
}

void NavigationSystem::OnAdvance(const TimeState& time) {
  // Bakes only when some component is there to use the mesh.
  if (!m_baked && m_world.ActiveScene() && (!m_agents.empty() || !m_obstacles.empty())) Mesh();
  // Obstacles go first, so agents step after this frame's box changes have reached the mesh.
  for (NavMeshObstacle* o : m_obstacles) o->Follow();
  // An agent's step runs no game code, so the list cannot change under it.
  for (NavMeshAgent* a : m_agents) a->Advance(time.deltaTime);
}

void NavigationSystem::Add(NavMeshAgent& agent) {
  if (agent.m_index >= 0) return;
  agent.m_index = static_cast<int>(m_agents.size());
  m_agents.push_back(&agent);
  // Null before the first bake; SetMesh attaches the agent later.
  agent.Attach(m_mesh.get());
}

void NavigationSystem::Remove(NavMeshAgent& agent) {
  if (agent.m_index < 0) return;
  agent.Attach(nullptr);
  NavMeshAgent* last = m_agents.back();
  // The last agent fills the gap, so removal costs the same at any list length but does not keep
  // the order. Removing slot 1 of 4 moves the agent from slot 3 to slot 1 and leaves three.
  m_agents[agent.m_index] = last;
  last->m_index = agent.m_index;
  m_agents.pop_back();
  // Comes last because the agent may itself be the last entry, whose index was just rewritten
  // above.
  agent.m_index = -1;
}

void NavigationSystem::Add(NavMeshObstacle& obstacle) {
  if (obstacle.m_index >= 0) return;
  obstacle.m_index = static_cast<int>(m_obstacles.size());
  m_obstacles.push_back(&obstacle);
  obstacle.Attach(m_mesh.get());
}

void NavigationSystem::Remove(NavMeshObstacle& obstacle) {
  if (obstacle.m_index < 0) return;
  // Takes the box off the mesh while the obstacle still knows its mesh and id.
  obstacle.Attach(nullptr);
  NavMeshObstacle* last = m_obstacles.back();
  m_obstacles[obstacle.m_index] = last;
  last->m_index = obstacle.m_index;
  m_obstacles.pop_back();
  // A negative index marks it as unregistered, so a second Remove does nothing and a later Add
  // works.
  obstacle.m_index = -1;
}

}  // namespace wm
