#pragma once
// A baked navigation mesh: path, sample, edge and ray queries, and box obstacles that carve it.
//
// Queries share one set of buffers sized at bake time, so they allocate nothing and are not
// thread-safe: use a mesh from one thread. A query first applies pending carving changes,
// so a path asked for right after an obstacle toggles already sees the change.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"
#include "platform/nav/nav_geometry.hpp"
#include "platform/nav/nav_mesh_settings.hpp"
#include "platform/nav/nav_path.hpp"

namespace wm {

class NavMesh;

struct NavBakeStats {
  double seconds = 0;  // wall time of the bake call: voxelising, regions, polygons, tiles
  int tiles = 0;
  int polygons = 0;
};

struct NavBakeResult {
  std::unique_ptr<NavMesh> mesh;  // null when the bake failed
  std::string error;              // why it failed
};

// Where a query met the edge of the mesh.
struct NavHit {
  Vec3 position;      // on the mesh
  Vec3 normal;        // horizontal, pointing from the edge back into the mesh
  float distance = 0; // from the query point snapped onto the mesh
};

struct NavRaycastHit {
  bool blocked = false;  // an edge stopped the ray before its end, or the start lies off the mesh
  Vec3 position;         // where the ray stopped, on the mesh (the start itself when off the mesh)
  Vec3 normal;           // the blocking edge's normal; zero when not blocked
};

// A box that cuts its footprint, grown by the agent radius, out of the mesh while `carving` is on.
// Whatever lies below it within the agent's height is cut too, so a door leaf hanging a little
// above the floor still blocks the doorway.
struct NavBoxObstacle {
  Vec3 centre;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};
  float yaw = 0;  // degrees about the vertical axis
  bool carving = true;
  bool operator==(const NavBoxObstacle&) const = default;
};

// A removed obstacle's id stays dead.
using NavObstacleId = Handle<struct NavObstacleTag>;

class NavMesh {
 public:
  // Bakes the triangles with the settings; the mode in the settings picks one tile or a tile cache.
  static NavBakeResult Bake(const NavGeometry& geometry, const NavMeshSettings& settings);

  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  const NavMeshSettings& Settings() const;
  const NavBakeStats& Stats() const;

  // --- Queries ------------------------------------------------------------------------------
  // Both ends snap to the nearest mesh point within the settings' snap box. Detour terms:
  // findNearestPoly twice, findPath, findStraightPath; nothing else.
  NavPath FindPath(Vec3 start, Vec3 end) const;
  // The same, refilling `path`: its corner buffer is kept, so repeated queries do not allocate.
  NavPath::Status FindPath(Vec3 start, Vec3 end, NavPath& path) const;
  // Whether FindPath(start, end) would be Complete, answered from the mesh's connected regions
  // (relabelled after carving changes the mesh) instead of a search.
  bool Reachable(Vec3 start, Vec3 end) const;
  // The nearest mesh point within the box around `point`.
  std::optional<Vec3> SamplePosition(Vec3 point, Vec3 halfExtents) const;
  // The nearest mesh boundary within `radius` of `position` (snapped onto the mesh first),
  // walking the mesh outward from there. Nothing when no boundary is that close or the
  // position is off the mesh.
  std::optional<NavHit> FindClosestEdge(Vec3 position, float radius) const;
  // Walks the straight line from `start` (snapped) toward `end` over the mesh, seen from above.
  NavRaycastHit Raycast(Vec3 start, Vec3 end) const;

  // --- Obstacles (tile-cache meshes only) ----------------------------------------------------
  // A one-tile mesh cannot carve: adding returns none. Adding also returns none when the carve
  // cannot be made (too many obstacles, or a box spanning more than 8 tile layers).
  bool CanCarve() const;
  NavObstacleId AddObstacle(const NavBoxObstacle& obstacle);
  // Writes pose and carving; the mesh is re-cut only when something changed, so writing the same
  // values every frame is free. Re-cutting rebuilds the tiles under the box at the next query
  // (about 0.1 ms for a door); move a carving obstacle only when it has moved noticeably.
  // False for a dead id, or when the new carve could not be made (it then stays without carving).
  bool UpdateObstacle(NavObstacleId id, const NavBoxObstacle& obstacle);
  bool SetObstacleCarving(NavObstacleId id, bool carving);
  bool RemoveObstacle(NavObstacleId id);
  // Nothing for a dead id.
  std::optional<NavBoxObstacle> Obstacle(NavObstacleId id) const;

  // Moves whenever carving changes the mesh; agents re-path when it does.
  std::uint32_t Revision() const;

 private:
  struct Impl;
  explicit NavMesh(std::unique_ptr<Impl> impl);

  // For the agent motor, which follows the surface without Detour types of its own.
  friend class NavAgent;
  // The polygon under `point` within the snap box (0 when none), and the point snapped onto it.
  std::uint32_t SnapToPolygon(Vec3 point, Vec3& snapped) const;
  // Keeps `polygon` the one under the agent as it moves from `from` to `to`, and lifts `to` onto
  // the surface. False when `polygon` is no longer part of the mesh.
  bool FollowSurface(std::uint32_t& polygon, Vec3 from, Vec3& to) const;

  std::unique_ptr<Impl> m_impl;
};

}  // namespace wm
