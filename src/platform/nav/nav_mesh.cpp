#include "platform/nav/nav_mesh.hpp"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <type_traits>

#include "platform/core/slot_pool.hpp"
#include "platform/nav/nav_bake.hpp"
#include "platform/nav/nav_regions.hpp"

namespace wm {

// Detour can be built with 64-bit references, which SnapToPolygon and FollowSurface would cut
// short; this stops such a build.
static_assert(std::is_same_v<dtPolyRef, std::uint32_t>, "polygon references are kept as 32-bit handles");

namespace {

// Relies on x, y and z lying next to each other as plain floats, because Detour reads three floats
// from this address.
const float* Floats(const Vec3& v) { return &v.x; }
Vec3 ToVec3(const float* f) { return {f[0], f[1], f[2]}; }

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Detour's wall normal can tilt when the two points differ in height. Dropping y leaves the
// direction on the ground: (0.6, 0.5, 0.8) becomes (0.6, 0, 0.8).
Vec3 Horizontal(const float* normal) { return Vec3{normal[0], 0, normal[2]}.Normalized(); }

struct QueryDelete {
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

// A carveRef of 0 means that no cut is in place. The code tests this, not the carving flag, to
// decide whether there is something to undo.
struct ObstacleSlot {
  std::uint32_t generation = 0;
  bool alive = false;
  NavBoxObstacle obstacle;        // as last written; carving only when the carve was made
  std::uint32_t carveRef = 0;     // the tile cache's obstacle while carving
};

// Each obstacle takes a tile-cache obstacle of its own; this is far beyond what a scene uses.
constexpr int kMaxObstacles = 0xffff;

}  // namespace

struct NavMesh::Impl {
  NavMeshSettings settings;
  NavBakeStats stats;
  nav_detail::BakedMesh baked;
  std::unique_ptr<dtNavMeshQuery, QueryDelete> query;
  dtQueryFilter filter;  // every flag, every area

  // Query buffers, sized once at bake time.
  std::vector<dtPolyRef> polys;
  // Three floats per corner, so corner 2 starts at index 6.
  std::vector<float> straight;
  std::vector<unsigned char> straightFlags;
  std::vector<dtPolyRef> straightRefs;

  SlotPool<ObstacleSlot, NavObstacleId> obstacles;
  // Goes up by one for each cut made or undone, so moving a carving box adds two. Compare it for
  // inequality only, since it can wrap.
  std::uint32_t revision = 0;

  // Connected regions of the mesh as it was at `regionsRevision`.
  nav_detail::NavRegions regions;
  std::uint32_t regionsRevision = 0;
  bool regionsBuilt = false;
  NavPath scratch;  // for a reachability question the regions cannot answer alone

  // Rebuilds tiles that carving changes are waiting on; before every query.
  void Sync() {
    // A single-tile bake has no carver. With nothing queued ApplyCarves returns at once, so
    // calling this before each query costs little.
    if (baked.carver) nav_detail::ApplyCarves(*baked.carver);
  }

  // Finds the polygon nearest to the point inside a box reaching halfExtents each way. Returns 0
  // for a non-finite point, a failed search or an empty box; snapped may be read only when the
  // result is not 0.
  dtPolyRef Snap(Vec3 point, Vec3 halfExtents, float* snapped) {
    dtPolyRef ref = 0;
    if (!IsFinite(point)) return 0;
    if (dtStatusFailed(query->findNearestPoly(Floats(point), Floats(halfExtents), &filter, &ref, snapped))) return 0;
    return ref;
  }

  ObstacleSlot* Find(NavObstacleId id) { return obstacles.Find(id); }

  // Grows the box by the agent radius sideways and the agent height downward before cutting it.
  bool Carve(ObstacleSlot& slot) {
    const NavBoxObstacle& o = slot.obstacle;
    // With an agent 2 m tall, a box from y 0 to 2 (centre 1, half 1) becomes centre 0, half 2, so
    // it cuts from -2 to 2. The top stays put, and floor too close beneath the box for the agent
    // to stand on is cut as well.
    const Vec3 half{o.halfExtents.x + settings.agentRadius, o.halfExtents.y + settings.agentHeight * 0.5f,
                    o.halfExtents.z + settings.agentRadius};
    const Vec3 centre{o.centre.x, o.centre.y - settings.agentHeight * 0.5f, o.centre.z};
    slot.carveRef = nav_detail::CarveBox(*baked.carver, centre, half, o.yaw * kDegToRad);
    // On refusal carveRef stays 0 and the revision does not move, as the mesh is unchanged.
    if (slot.carveRef == 0) return false;
    ++revision;
    return true;
  }

  // Does nothing without a cut, so callers need not check first. Clearing carveRef keeps the same
  // cut from being removed twice.
  void Uncarve(ObstacleSlot& slot) {
    if (slot.carveRef == 0) return;
    nav_detail::Uncarve(*baked.carver, slot.carveRef);
    slot.carveRef = 0;
    ++revision;
  }
};

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defaulted here because unique_ptr needs the complete Impl to delete it.
NavMesh::~NavMesh() = default;

// On failure the result carries an error text and no mesh; the mesh is handed over only after the
// last step that can fail.
NavBakeResult NavMesh::Bake(const NavGeometry& geometry, const NavMeshSettings& settings) {
  const auto started = std::chrono::steady_clock::now();
  NavBakeResult result;
  // Each check runs only if the one before found nothing, so the first message survives and the
  // size check sees only settings that passed.
  result.error = ValidateSettings(settings);
  if (result.error.empty()) result.error = nav_detail::CheckGeometry(geometry);
  if (result.error.empty()) result.error = CheckBakeSize(geometry, settings);
  if (!result.error.empty()) return result;

  auto impl = std::make_unique<Impl>();
  impl->settings = settings;
  const bool baked = settings.mode == NavBakeMode::SingleTile
                         ? nav_detail::BakeSingleTile(geometry, settings, impl->baked, result.error)
                         : nav_detail::BakeTileCache(geometry, settings, impl->baked, result.error);
  if (!baked) return result;

  impl->query.reset(dtAllocNavMeshQuery());
  // The node count limits how far a path search can spread; a search that runs out returns its
  // best path so far, which FindPath reports as Partial.
  if (!impl->query || dtStatusFailed(impl->query->init(impl->baked.mesh.get(), settings.maxSearchNodes))) {
    result.error = "could not create the mesh query";
    return result;
  }
  impl->polys.resize(settings.maxPathPolygons);
  impl->straight.resize(settings.maxPathCorners * 3);
  impl->straightFlags.resize(settings.maxPathCorners);
  impl->straightRefs.resize(settings.maxPathCorners);

  const dtNavMesh& mesh = *impl->baked.mesh;
  // Unused tile slots have no header and are skipped. The count is taken once here, so later
  // carving does not change it.
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) impl->stats.polygons += tile->header->polyCount;
  impl->stats.tiles = impl->baked.tiles;
  impl->stats.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  result.mesh.reset(new NavMesh(std::move(impl)));
  return result;
}

const NavMeshSettings& NavMesh::Settings() const { return m_impl->settings; }
const NavBakeStats& NavMesh::Stats() const { return m_impl->stats; }
std::uint32_t NavMesh::Revision() const { return m_impl->revision; }

NavPath NavMesh::FindPath(Vec3 start, Vec3 end) const {
  NavPath path;
  FindPath(start, end, path);
  return path;
}

// Finds a corridor of polygons, then pulls it tight into corners. The path is cleared and marked
// Invalid first, so an early return leaves no stale corners, while the caller's storage is reused.
NavPath::Status NavMesh::FindPath(Vec3 start, Vec3 end, NavPath& path) const {
  Impl& m = *m_impl;
  path.corners.clear();
  path.status = NavPath::Status::Invalid;
  if (path.corners.capacity() < static_cast<size_t>(m.settings.maxPathCorners))
    path.corners.reserve(m.settings.maxPathCorners);
  // Must come before snapping: rebuilding a tile makes references into it stale.
  m.Sync();

  float from[3], to[3];
  const dtPolyRef startRef = m.Snap(start, m.settings.snapHalfExtents, from);
  if (!startRef) return path.status;
  const dtPolyRef endRef = m.Snap(end, m.settings.snapHalfExtents, to);
  if (!endRef) return path.status;

  int polyCount = 0;
  // A corridor longer than the buffer is cut at its end, so its last polygon is no longer endRef
  // and the path counts as Partial.
  const dtStatus found = m.query->findPath(startRef, endRef, from, to, &m.filter, m.polys.data(), &polyCount,
                                           static_cast<int>(m.polys.size()));
  if (dtStatusFailed(found) || polyCount == 0) return path.status;
  // Detour calls a path that stops short a success: it is complete only if it ends on the end polygon.
  bool complete = m.polys[polyCount - 1] == endRef && !dtStatusDetail(found, DT_PARTIAL_RESULT);

  int cornerCount = 0;
  // If the corridor stops short, Detour moves the end point onto the boundary of its last polygon,
  // so a Partial path still ends on the mesh.
  const dtStatus pulled =
      m.query->findStraightPath(from, to, m.polys.data(), polyCount, m.straight.data(), m.straightFlags.data(),
                                m.straightRefs.data(), &cornerCount, m.settings.maxPathCorners);
  if (dtStatusFailed(pulled) || cornerCount == 0) return path.status;
  // Corners cut off by the buffer do not reach the end.
  if (dtStatusDetail(pulled, DT_BUFFER_TOO_SMALL)) complete = false;

  for (int i = 0; i < cornerCount; ++i) path.corners.push_back(ToVec3(&m.straight[i * 3]));
  path.status = complete ? NavPath::Status::Complete : NavPath::Status::Partial;
  return path.status;
}

// A path search reaches the end polygon whenever it is in the start's region and the search
// budget and the path buffers can hold the whole region: the path crosses each polygon at
// most once and turns at most once per polygon. Larger regions are searched.
bool NavMesh::Reachable(Vec3 start, Vec3 end) const {
  Impl& m = *m_impl;
  m.Sync();
  float from[3], to[3];
  const dtPolyRef startRef = m.Snap(start, m.settings.snapHalfExtents, from);
  if (!startRef) return false;
  const dtPolyRef endRef = m.Snap(end, m.settings.snapHalfExtents, to);
  if (!endRef) return false;
  if (!m.regionsBuilt || m.regionsRevision != m.revision) {
    m.regions.Build(*m.baked.mesh, m.filter);
    m.regionsRevision = m.revision;
    m.regionsBuilt = true;
  }
  const int region = m.regions.RegionOf(startRef);
  if (region < 0 || region != m.regions.RegionOf(endRef)) return false;
  const int exactUpTo =
      std::min({m.settings.maxSearchNodes, m.settings.maxPathPolygons, m.settings.maxPathCorners - 1});
  if (m.regions.Size(region) <= exactUpTo) return true;
  return FindPath(start, end, m.scratch) == NavPath::Status::Complete;
}

std::optional<Vec3> NavMesh::SamplePosition(Vec3 point, Vec3 halfExtents) const {
  m_impl->Sync();
  float snapped[3];
  if (!m_impl->Snap(point, halfExtents, snapped)) return std::nullopt;
  return ToVec3(snapped);
}

std::optional<NavHit> NavMesh::FindClosestEdge(Vec3 position, float radius) const {
  Impl& m = *m_impl;
  // Written as !(radius > 0) so that NaN is refused along with zero and negative values.
  if (!(radius > 0) || !std::isfinite(radius)) return std::nullopt;
  m.Sync();
  float centre[3];
  const dtPolyRef ref = m.Snap(position, m.settings.snapHalfExtents, centre);
  if (!ref) return std::nullopt;
  // Detour leaves the hit point untouched when no boundary lies within the radius.
  float hit[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
  float normal[3] = {0, 0, 0};
  float distance = 0;
  if (dtStatusFailed(m.query->findDistanceToWall(ref, centre, radius, &m.filter, &distance, hit, normal)) ||
      hit[0] == FLT_MAX)
    return std::nullopt;
  // The distance is measured from the snapped centre, not from the position passed in.
  return NavHit{ToVec3(hit), Horizontal(normal), distance};
}

NavRaycastHit NavMesh::Raycast(Vec3 start, Vec3 end) const {
  Impl& m = *m_impl;
  NavRaycastHit result;
  // Starts out as blocked at the start point, so a start off the mesh or a non-finite end reads as
  // no movement.
  result.blocked = true;
  result.position = start;
  m.Sync();
  float from[3];
  const dtPolyRef ref = m.Snap(start, m.settings.snapHalfExtents, from);
  if (!ref || !IsFinite(end)) return result;

  float t = 0;
  float normal[3] = {0, 0, 0};
  int visited = 0;
  if (dtStatusFailed(m.query->raycast(ref, from, Floats(end), &m.filter, &t, normal, m.polys.data(), &visited,
                                      static_cast<int>(m.polys.size())))) {
    result.position = ToVec3(from);
    return result;
  }
  const Vec3 origin = ToVec3(from);
  // Detour gives t as a fraction of the ray, or FLT_MAX if it reached the end. From x 0 to x 10, t
  // 0.25 stops at 2.5.
  result.blocked = t != FLT_MAX;
  result.position = result.blocked ? Lerp(origin, end, t) : end;
  result.normal = result.blocked ? Horizontal(normal) : Vec3{};
  // The ray runs over the mesh seen from above: lift the stop point onto the last polygon crossed.
  float height = 0;
  // The height lookup fails if rounding puts the stop point just outside the polygon; the nearest
  // mesh point then gives the height. If that fails too, y stays as interpolated.
  if (visited > 0 && dtStatusSucceed(m.query->getPolyHeight(m.polys[visited - 1], Floats(result.position), &height)))
    result.position.y = height;
  else if (auto onMesh = SamplePosition(result.position, m.settings.snapHalfExtents))
    result.position.y = onMesh->y;
  return result;
}

bool NavMesh::CanCarve() const { return m_impl->baked.carver != nullptr; }

NavObstacleId NavMesh::AddObstacle(const NavBoxObstacle& obstacle) {
  Impl& m = *m_impl;
  // A mesh that cannot carve refuses even obstacles that do not ask to carve. Zero extents are
  // allowed, since Carve still widens the box by the agent's size.
  if (!CanCarve() || !IsFinite(obstacle.centre) || !IsFinite(obstacle.halfExtents) ||
      !std::isfinite(obstacle.yaw) || obstacle.halfExtents.x < 0 || obstacle.halfExtents.y < 0 ||
      obstacle.halfExtents.z < 0)
    return {};
  if (m.obstacles.LiveCount() >= kMaxObstacles) return {};
  const int index = m.obstacles.Allocate();
  ObstacleSlot& slot = m.obstacles[index];
  slot.obstacle = obstacle;
  // If the cut is refused the slot is given back, so the caller never holds an id for an obstacle
  // that was not added as asked.
  if (obstacle.carving && !m.Carve(slot)) {
    m.obstacles.Free(index);
    return {};
  }
  return m.obstacles.HandleOf(index);
}

bool NavMesh::UpdateObstacle(NavObstacleId id, const NavBoxObstacle& obstacle) {
  Impl& m = *m_impl;
  ObstacleSlot* slot = m.Find(id);
  if (!slot || !IsFinite(obstacle.centre) || !IsFinite(obstacle.halfExtents) || !std::isfinite(obstacle.yaw) ||
      obstacle.halfExtents.x < 0 || obstacle.halfExtents.y < 0 || obstacle.halfExtents.z < 0)
    return false;
  // An unchanged obstacle returns early and so costs no tile rebuild.
  if (slot->obstacle == obstacle) return true;
  const NavBoxObstacle& old = slot->obstacle;
  // old refers to the slot itself, so the comparison must be done before the slot is overwritten
  // below.
  const bool moved = old.centre != obstacle.centre || old.halfExtents != obstacle.halfExtents || old.yaw != obstacle.yaw;
  // A cut is never shifted in place: a moved box is uncut here and cut again below. Turning
  // carving off stops after this step.
  if (moved || !obstacle.carving) m.Uncarve(*slot);
  slot->obstacle = obstacle;
  if (obstacle.carving && slot->carveRef == 0 && !m.Carve(*slot)) {
    // The obstacle keeps its new box but is marked as not carving. Repeating the same request then
    // differs from the slot and tries the cut again.
    slot->obstacle.carving = false;
    return false;
  }
  return true;
}

bool NavMesh::SetObstacleCarving(NavObstacleId id, bool carving) {
  const ObstacleSlot* slot = m_impl->Find(id);
  if (!slot) return false;
  // Edits a copy, because UpdateObstacle compares the new values with those still in the slot.
  NavBoxObstacle changed = slot->obstacle;
  changed.carving = carving;
  return UpdateObstacle(id, changed);
}

bool NavMesh::RemoveObstacle(NavObstacleId id) {
  Impl& m = *m_impl;
  ObstacleSlot* slot = m.Find(id);
  if (!slot) return false;
  // The cut must go before the slot is freed, since the slot holds the only reference to it.
  m.Uncarve(*slot);
  m.obstacles.Free(m.obstacles.IndexOf(id));
  return true;
}

std::optional<NavBoxObstacle> NavMesh::Obstacle(NavObstacleId id) const {
  if (const ObstacleSlot* slot = m_impl->Find(id)) return slot->obstacle;
  return std::nullopt;
}

// Returns 0 and leaves snapped untouched if no polygon is near. The reference can go stale when
// its tile is rebuilt, which FollowSurface checks for.
std::uint32_t NavMesh::SnapToPolygon(Vec3 point, Vec3& snapped) const {
  m_impl->Sync();
  float p[3];
  const dtPolyRef ref = m_impl->Snap(point, m_impl->settings.snapHalfExtents, p);
  if (ref) snapped = ToVec3(p);
  return ref;
}

// Carries an agent's polygon along one step and sets the height of its end point. False means the
// polygon is lost and must be found again with a snap; polygon may have changed by then.
bool NavMesh::FollowSurface(std::uint32_t& polygon, Vec3 from, Vec3& to) const {
  Impl& m = *m_impl;
  m.Sync();
  // Sync may just have rebuilt the tile that this polygon belonged to.
  if (!m.query->isValidPolyRef(polygon, &m.filter)) return false;
  constexpr int kMaxVisited = 16;
  dtPolyRef visited[kMaxVisited];
  int visitedCount = 0;
  float reached[3];
  if (dtStatusFailed(m.query->moveAlongSurface(polygon, Floats(from), Floats(to), &m.filter, reached, visited,
                                               &visitedCount, kMaxVisited)) ||
      visitedCount == 0)
    return false;
  polygon = visited[visitedCount - 1];
  // The motor walks corner to corner, which stays on the mesh; if the line did leave it by more
  // than a centimetre, keep to where the surface walk stopped.
  const Vec3 near{m.settings.cellSize * 2, m.settings.agentHeight, m.settings.cellSize * 2};
  const float dx = reached[0] - to.x, dz = reached[2] - to.z;
  const float asked = (to.x - from.x) * (to.x - from.x) + (to.z - from.z) * (to.z - from.z);
  const float walked = (reached[0] - from.x) * (reached[0] - from.x) + (reached[2] - from.z) * (reached[2] - from.z);
  // Both sides are squared ground distances. A 0.1 m step gives 0.01; a walk ending 0.5 m away
  // gives 0.25 and is rejected.
  if (walked > asked + 1e-4f) {
    // A walk that ends further off than the step asked for has gone wrong (on thin polygons it
    // can end on a far vertex, and an agent sent back there each frame never gets on): the step
    // stands if its end is on the mesh, else the surface counts as lost and is found again.
    float snapped[3];
    const dtPolyRef ref = m.Snap(to, near, snapped);
    if (!ref) return false;
    const float sx = snapped[0] - to.x, sz = snapped[2] - to.z;
    // 1e-4 is one centimetre squared: a nearest point further off than that means the step's end
    // is not on the mesh.
    if (sx * sx + sz * sz > 1e-4f) return false;
    polygon = ref;
    to.y = snapped[1];
    return true;
  }
  // Ending 3 cm off gives 0.0009 and pulls the step back; 5 mm gives 0.000025 and leaves it as
  // asked.
  if (dx * dx + dz * dz > 1e-4f) {
    to.x = reached[0];
    to.z = reached[2];
  }
  float height = 0;
  if (dtStatusSucceed(m.query->getPolyHeight(polygon, Floats(to), &height))) {
    to.y = height;
    return true;
  }
  // On a polygon edge by rounding: take the height of the polygon nearest the point.
  float snapped[3];
  // If this finds nothing either, the step still succeeds with the walk's last polygon and the
  // height the caller passed in.
  if (const dtPolyRef ref = m.Snap(to, near, snapped)) {
    polygon = ref;
    to.y = snapped[1];
  }
  return true;
}

}  // namespace wm
