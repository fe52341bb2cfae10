#pragma once
// Internal to platform/nav: the two bakes and the tile cache that carves. Only this folder's
// sources include it; the library types stay forward-declared so no header pulls them in.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/nav/nav_geometry.hpp"
#include "platform/nav/nav_mesh_settings.hpp"

class dtNavMesh;
struct rcCompactHeightfield;

namespace wm::nav_detail {

// Polygon flag every walkable polygon carries; a polygon without flags is never accepted by queries.
inline constexpr unsigned short kWalkableFlag = 0x01;

struct DetourMeshDelete {
  void operator()(dtNavMesh* mesh) const;
};
using DetourMeshPtr = std::unique_ptr<dtNavMesh, DetourMeshDelete>;

// The tile cache behind a carvable mesh (nav_bake_tile_cache.cpp).
class TileCarver;
struct TileCarverDelete {
  void operator()(TileCarver* carver) const;
};
using TileCarverPtr = std::unique_ptr<TileCarver, TileCarverDelete>;

struct BakedMesh {
  DetourMeshPtr mesh;
  TileCarverPtr carver;  // null for one static tile
  int tiles = 0;
};

// Empty when the triangles can be baked: indices in range, three per triangle, finite vertices.
std::string CheckGeometry(const NavGeometry& geometry);

bool BakeSingleTile(const NavGeometry& geometry, const NavMeshSettings& settings, BakedMesh& out,
                    std::string& error);
bool BakeTileCache(const NavGeometry& geometry, const NavMeshSettings& settings, BakedMesh& out,
                   std::string& error);

// --- Voxelising, shared by both bakes (nav_voxelise.cpp) -------------------------------------
struct CompactFieldDelete {
  void operator()(rcCompactHeightfield* field) const;
};
using CompactFieldPtr = std::unique_ptr<rcCompactHeightfield, CompactFieldDelete>;

struct VoxelBox {
  float bmin[3];
  float bmax[3];
  int width;   // cells along x
  int height;  // cells along z
};

// The bounds the voxel grid covers. Its floor sits a hair above a whole multiple of the cell
// height in world space, so a surface at a whole-cell height (a floor at y = 0) voxelises to
// exactly that height rather than one cell higher by float rounding.
void VoxelBounds(const NavGeometry& geometry, float cellHeight, float bmin[3], float bmax[3]);
// Recast's walkable area id (or none) for every triangle, from its slope.
std::vector<unsigned char> TriangleAreas(const NavGeometry& geometry, float maxSlopeDegrees);
// Rasterises the triangles reaching into `box`, runs the optional filters, compacts the spans and
// erodes the walkable area by the agent radius. Null on failure.
CompactFieldPtr VoxeliseEroded(const NavGeometry& geometry, const std::vector<unsigned char>& areas,
                               const VoxelBox& box, const NavMeshSettings& settings,
                               const NavVoxelSettings& voxels);

// --- Carving (nav_bake_tile_cache.cpp) --------------------------------------------------------
// Queues a carve of the box; returns the cache's obstacle reference, 0 when it cannot be made.
std::uint32_t CarveBox(TileCarver& carver, Vec3 centre, Vec3 halfExtents, float yawRadians);
void Uncarve(TileCarver& carver, std::uint32_t reference);
// Rebuilds the tiles touched by queued carves (their polygon references change). Cheap when none.
void ApplyCarves(TileCarver& carver);

}  // namespace wm::nav_detail
