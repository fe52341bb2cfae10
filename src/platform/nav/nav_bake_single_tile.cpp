// The static bake: the whole level as one tile with a detail mesh for exact heights.
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "platform/nav/nav_bake.hpp"

namespace wm::nav_detail {
namespace {

// Recast allocates this object itself, so the unique_ptr must release it through Recast's matching
// free call rather than delete. The same holds for the two deleters below.
struct ContourSetDelete {
  void operator()(rcContourSet* set) const { rcFreeContourSet(set); }
};
struct PolyMeshDelete {
  void operator()(rcPolyMesh* mesh) const { rcFreePolyMesh(mesh); }
};
struct PolyMeshDetailDelete {
  void operator()(rcPolyMeshDetail* mesh) const { rcFreePolyMeshDetail(mesh); }
};

// The border size passed to Recast is 0 because a single tile has no neighbours to overlap. A
// partition value that matches no case ends in false, which the caller reports as an error.
bool BuildRegions(rcContext& context, rcCompactHeightfield& field, const NavMeshSettings& s,
                  const NavVoxelSettings& v) {
  switch (s.partition) {
    case NavPartition::Watershed:
      // Watershed regions grow from the distance field, so it has to be built first; the && skips
      // the regions if that fails.
      return rcBuildDistanceField(&context, field) &&
             rcBuildRegions(&context, field, 0, v.minRegionArea, v.mergeRegionArea);
    case NavPartition::Monotone:
      return rcBuildRegionsMonotone(&context, field, 0, v.minRegionArea, v.mergeRegionArea);
    case NavPartition::Layers:
      return rcBuildLayerRegions(&context, field, 0, v.minRegionArea);
  }
  return false;
}

}  // namespace

void DetourMeshDelete::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

bool BakeSingleTile(const NavGeometry& g, const NavMeshSettings& s, BakedMesh& out, std::string& error) {
  const NavVoxelSettings v = ToVoxelSettings(s);
  rcContext context(false);

  VoxelBox box{};
  VoxelBounds(g, s.cellHeight, box.bmin, box.bmax);
  // Rounds the extent to whole cells: 20 m at a cell size of 0.1 m gives 200 columns.
  rcCalcGridSize(box.bmin, box.bmax, s.cellSize, &box.width, &box.height);

  CompactFieldPtr field = VoxeliseEroded(g, TriangleAreas(g, v.walkableSlopeAngle), box, s, v);
  // The comma expression stores the message and then returns false; the unique_ptrs free whatever
  // was built so far.
  if (!field) return error = "could not voxelise the geometry (out of memory?)", false;
  if (!BuildRegions(context, *field, s, v)) return error = "could not build regions", false;

  std::unique_ptr<rcContourSet, ContourSetDelete> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&context, *field, v.maxSimplificationError, v.maxEdgeLen, *contours))
    return error = "could not trace region outlines", false;
  std::unique_ptr<rcPolyMesh, PolyMeshDelete> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&context, *contours, v.maxVertsPerPoly, *polys))
    return error = "could not build polygons", false;
  std::unique_ptr<rcPolyMeshDetail, PolyMeshDetailDelete> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&context, *polys, *field, v.detailSampleDist, v.detailSampleMaxError,
                                        *detail))
    return error = "could not build the detail mesh", false;
  // Recast treats an empty polygon mesh as a success in the steps above, so a level without
  // walkable ground has to be caught here.
  if (polys->npolys == 0) return error = "no walkable surface in the geometry", false;
  // Detour indexes a tile's vertices with 16 bits and reserves 0xffff: 65534 vertices pass, 65535
  // do not.
  if (polys->nverts >= 0xffff) return error = "too many vertices for one tile; bake as a tile cache", false;

  // A query filter accepts a polygon only if it shares a flag with it, so a polygon left at flag 0
  // could never be found.
  for (int i = 0; i < polys->npolys; ++i) {
    if (polys->areas[i] == RC_WALKABLE_AREA) polys->areas[i] = 0;
    polys->flags[i] = kWalkableFlag;
  }

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // These three are in world units, so they come from the settings and not from the voxel counts
  // in v.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  // The vertices are stored as cell counts from this corner, so the bounds must be the polygon
  // mesh's own.
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = s.cellSize;
  params.ch = s.cellHeight;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return error = "could not pack the mesh tile", false;
  DetourMeshPtr mesh(dtAllocNavMesh());
  if (!mesh) {
    dtFree(data);
    return error = "out of memory", false;
  }
  // DT_TILE_FREE_DATA hands the buffer to the mesh only when init succeeds; until then it must be
  // freed here.
  if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return error = "could not load the mesh tile", false;
  }
  out.mesh = std::move(mesh);
  out.tiles = 1;
  return true;
}

}  // namespace wm::nav_detail
