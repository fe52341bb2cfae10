/*
 * Bakes the house's static boxes into a single-tile navigation mesh and answers nearest-point and
 * path queries on it. The constructor runs the Recast stages in their required order, packs the
 * result for Detour and opens a query on it; a failed stage throws. Nearest and FindPath then snap
 * points to the mesh through that one query. FindPath also writes to scratch buffers in State
 * although it is const, so one object must not serve two threads at once.
 */
#include "direct_nav.hpp"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <stdexcept>

#include "house_layout.hpp"
#include "workload.hpp"

namespace wm::house {
namespace {

constexpr unsigned short kWalkable = 0x01;  // a polygon without flags is never accepted

// 8 corners and 12 triangles, each wound so Cross(b - a, c - a) points out of the box: Recast
// takes a triangle as walkable from that normal.
void AddBox(const StaticBox& box, std::vector<float>& verts, std::vector<int>& tris) {
  // Index of this box's first corner: verts holds three floats a corner, so the second box starts
  // at 8 and its triangles are offset by that.
  const int base = static_cast<int>(verts.size() / 3);
  for (int i = 0; i < 8; ++i) {  // bit 0: +x, bit 1: +y, bit 2: +z
    verts.push_back(box.centre.x + ((i & 1) ? box.halfExtents.x : -box.halfExtents.x));
    verts.push_back(box.centre.y + ((i & 2) ? box.halfExtents.y : -box.halfExtents.y));
    verts.push_back(box.centre.z + ((i & 4) ? box.halfExtents.z : -box.halfExtents.z));
  }
  // Corner numbers follow the bits above: 5 is +x, -y, +z. Each quad is split into its corners 0,
  // 1, 2 and 0, 2, 3. For the top face {2, 6, 7, 3} the first cross product points to +y, which
  // makes it walkable.
  static constexpr int kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                       {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  for (const auto& f : kFaces) {
    for (int t : {f[0], f[1], f[2], f[0], f[2], f[3]}) tris.push_back(base + t);
  }
}

}  // namespace

struct DirectNav::State {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;  // every flag, every area
  int polygons = 0;
  // The scratch buffers are sized once to the limits passed to Detour, so a path query does not
  // allocate them again.
  mutable std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolygons);
  mutable std::vector<float> straight = std::vector<float>(kMaxPathCorners * 3);
  mutable std::vector<unsigned char> straightFlags = std::vector<unsigned char>(kMaxPathCorners);
  mutable std::vector<dtPolyRef> straightRefs = std::vector<dtPolyRef>(kMaxPathCorners);

  // The query refers to the mesh, so it goes first. Both free functions accept null, which matters
  // when the constructor throws before either exists.
  ~State() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
};

DirectNav::DirectNav() : m(std::make_unique<State>()) {
  std::vector<float> verts;
  std::vector<int> tris;
  for (const StaticBox& box : StaticBoxes()) AddBox(box, verts, tris);
  const int nverts = static_cast<int>(verts.size() / 3), ntris = static_cast<int>(tris.size() / 3);

  // Recast takes several of these in cells, not metres. At 0.1 a cell, walkableHeight 20 is 2.0,
  // walkableRadius 4 and walkableClimb 4 are 0.4, and maxEdgeLen 120 is 12. The region areas count
  // cells: 64 is 0.64 square metres. Changing cs or ch therefore rescales them.
  rcConfig cfg{};
  cfg.cs = 0.1f;
  cfg.ch = 0.1f;
  cfg.walkableSlopeAngle = 45.0f;
  cfg.walkableHeight = 20;
  cfg.walkableRadius = 4;
  cfg.walkableClimb = 4;
  cfg.minRegionArea = 64;
  cfg.mergeRegionArea = 400;
  cfg.maxEdgeLen = 120;
  cfg.maxSimplificationError = 1.3f;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = 0.6f;
  cfg.detailSampleMaxError = 0.1f;
  rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  // False turns off the context's logging and timers.
  rcContext ctx(false);
  auto fail = [](const char* what) { throw std::runtime_error(std::string("direct nav bake: ") + what); };
  rcHeightfield* solid = rcAllocHeightfield();
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    fail("heightfield");
  // Triangles start as unwalkable and the next call marks those within the slope limit. Steep ones
  // keep the null area but are still rasterised, so walls take up space.
  std::vector<unsigned char> areas(ntris, RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
    fail("rasterise");
  rcCompactHeightfield* field = rcAllocCompactHeightfield();
  if (!field || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *field))
    fail("compact heightfield");
  rcFreeHeightField(solid);
  // Pulls the walkable border in by the agent's radius, so paths can treat the agent as a point.
  // It has to come before the distance field and regions, which are built from the remaining area.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *field)) fail("erode");
  if (!rcBuildDistanceField(&ctx, *field)) fail("distance field");
  // The zero is the border size: a single tile has no neighbours to overlap.
  if (!rcBuildRegions(&ctx, *field, 0, cfg.minRegionArea, cfg.mergeRegionArea)) fail("regions");
  rcContourSet* contours = rcAllocContourSet();
  if (!contours || !rcBuildContours(&ctx, *field, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    fail("contours");
  rcPolyMesh* poly = rcAllocPolyMesh();
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) fail("polygons");
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
  if (!detail ||
      !rcBuildPolyMeshDetail(&ctx, *poly, *field, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    fail("detail mesh");
  // Kept until here because the detail mesh samples its heights from the compact field.
  rcFreeCompactHeightfield(field);
  rcFreeContourSet(contours);
  for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = kWalkable;

  dtNavMeshCreateParams params{};
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // Unlike the Recast settings these are in world units; 0.4 for the climb equals the 4 cells of
  // 0.1 above.
  params.walkableHeight = kAgentHeight;
  params.walkableRadius = kAgentRadius;
  params.walkableClimb = 0.4f;
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  const bool packed = dtCreateNavMeshData(&params, &data, &size);
  // Read before the polygon mesh is freed. The packed data is a copy, so both meshes can go, and
  // packed is tested after that so a failure releases them too.
  m->polygons = poly->npolys;
  rcFreePolyMesh(poly);
  rcFreePolyMeshDetail(detail);
  if (!packed) fail("pack tile");

  m->mesh = dtAllocNavMesh();
  // The flag hands data over to the mesh, which frees it with the tile. If loading fails the mesh
  // has not taken it, so it is freed here.
  if (!m->mesh || dtStatusFailed(m->mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    fail("load tile");
  }
  m->query = dtAllocNavMeshQuery();
  if (!m->query || dtStatusFailed(m->query->init(m->mesh, kMaxSearchNodes))) fail("query");
}

// Defined here because State is incomplete in the header and unique_ptr needs the full type to
// delete it.
DirectNav::~DirectNav() = default;

// Detour reads three floats from each address, so Vec3 must hold x, y and z next to each other. An
// empty snap box still counts as success but leaves ref at zero, hence the two tests.
std::optional<Vec3> DirectNav::Nearest(Vec3 point) const {
  dtPolyRef ref = 0;
  float snapped[3];
  if (dtStatusFailed(m->query->findNearestPoly(&point.x, &kSnapHalfExtents.x, &m->filter, &ref, snapped)) || !ref)
    return std::nullopt;
  return Vec3{snapped[0], snapped[1], snapped[2]};
}

// False has two meanings: with corners empty nothing was found, and with corners filled they lead
// only part of the way.
bool DirectNav::FindPath(Vec3 start, Vec3 end, std::vector<Vec3>& corners) const {
  State& s = *m;
  corners.clear();
  dtPolyRef startRef = 0, endRef = 0;
  float from[3], to[3];
  s.query->findNearestPoly(&start.x, &kSnapHalfExtents.x, &s.filter, &startRef, from);
  s.query->findNearestPoly(&end.x, &kSnapHalfExtents.x, &s.filter, &endRef, to);
  if (!startRef || !endRef) return false;
  int polyCount = 0;
  const dtStatus found = s.query->findPath(startRef, endRef, from, to, &s.filter, s.polys.data(), &polyCount,
                                           kMaxPathPolygons);
  if (dtStatusFailed(found) || polyCount == 0) return false;
  // When the end cannot be reached, Detour returns a path to the nearest polygon it found and sets
  // the partial flag, so the last polygon is compared as well.
  bool complete = s.polys[polyCount - 1] == endRef && !dtStatusDetail(found, DT_PARTIAL_RESULT);
  int cornerCount = 0;
  const dtStatus pulled = s.query->findStraightPath(from, to, s.polys.data(), polyCount, s.straight.data(),
                                                    s.straightFlags.data(), s.straightRefs.data(), &cornerCount,
                                                    kMaxPathCorners);
  if (dtStatusFailed(pulled)) return false;
  // More corners than the buffer holds: those that fit are still returned, but the path stops
  // short of the end.
  if (dtStatusDetail(pulled, DT_BUFFER_TOO_SMALL)) complete = false;
  for (int i = 0; i < cornerCount; ++i)
    corners.push_back({s.straight[i * 3], s.straight[i * 3 + 1], s.straight[i * 3 + 2]});
  return complete;
}

int DirectNav::Polygons() const { return m->polygons; }

}  // namespace wm::house
