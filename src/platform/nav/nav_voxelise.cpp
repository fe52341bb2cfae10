// Triangles to an eroded compact heightfield: the part of the bake both modes share.
#include <Recast.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/nav/nav_bake.hpp"

namespace wm::nav_detail {
namespace {

// Recast allocates the field with its own allocator, so it must go back through rcFreeHeightField
// rather than delete.
struct HeightfieldDelete {
  void operator()(rcHeightfield* field) const { rcFreeHeightField(field); }
};

// Needs at least one vertex, since front() on an empty vector is undefined; CheckGeometry rejects
// that case.
const float* Floats(const NavGeometry& g) {
  static_assert(sizeof(Vec3) == 3 * sizeof(float), "vertices are read as packed floats");
  return &g.vertices.front().x;
}

// Compares bounding rectangles seen from above and ignores height. Touching counts as overlap, and
// a slanted triangle may pass without reaching the box, which costs time but loses nothing.
bool Overlaps(const NavGeometry& g, int triangle, const VoxelBox& box) {
  const Vec3& a = g.vertices[g.indices[triangle * 3]];
  const Vec3& b = g.vertices[g.indices[triangle * 3 + 1]];
  const Vec3& c = g.vertices[g.indices[triangle * 3 + 2]];
  return std::max({a.x, b.x, c.x}) >= box.bmin[0] && std::min({a.x, b.x, c.x}) <= box.bmax[0] &&
         std::max({a.z, b.z, c.z}) >= box.bmin[2] && std::min({a.z, b.z, c.z}) <= box.bmax[2];
}

}  // namespace

void CompactFieldDelete::operator()(rcCompactHeightfield* field) const { rcFreeCompactHeightfield(field); }

// Returns an empty string when the geometry can be baked. The range check matters most: the code
// below uses the indices to address vertices without testing them again.
std::string CheckGeometry(const NavGeometry& g) {
  if (g.indices.empty() || g.vertices.empty()) return "no triangles to bake";
  if (g.indices.size() % 3 != 0) return "index count is not a multiple of three";
  const int count = static_cast<int>(g.vertices.size());
  for (int index : g.indices)
    if (index < 0 || index >= count) return "triangle index out of range";
  for (const Vec3& v : g.vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return "vertex is not finite";
  return {};
}

}  // namespace wm::nav_detail

namespace wm {

// Measures only the vertices from firstVertex on; earlier ones are neither checked nor counted.
// Returns an empty string when the area fits or there is nothing to measure.
std::string CheckBakeSize(const NavGeometry& g, const NavMeshSettings& s, size_t firstVertex) {
  if (firstVertex >= g.vertices.size()) return {};
  Vec3 lo = g.vertices[firstVertex], hi = lo;
  for (size_t i = firstVertex; i < g.vertices.size(); ++i) {
    const Vec3& v = g.vertices[i];
    // Comes before the limit test because NaN compares false and would slip past it.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return "a vertex is not finite";
    if (std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}) > kNavMaxCoordinate)
      return fmt::format("geometry reaches ({}, {}, {}), beyond the navigation limit of {} m from the origin", v.x,
                         v.y, v.z, kNavMaxCoordinate);
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  if (!(s.cellSize > 0)) return {};  // the settings check reports it
  // In double: the sizes of a broken level overflow an int.
  const double width = std::ceil((double(hi.x) - lo.x) / s.cellSize);
  // An area of 100 m by 50 m with 0.1 m cells gives 1000 by 500, or 500,000 columns.
  const double depth = std::ceil((double(hi.z) - lo.z) / s.cellSize);
  if (width * depth > kNavMaxCells)
    return fmt::format("the navigation area is {:.0f} m × {:.0f} m, {:.0f} voxel columns of {} m; the bake allows "
                       "at most {:.0f}",
                       double(hi.x) - lo.x, double(hi.z) - lo.z, width * depth, s.cellSize, kNavMaxCells);
  if (s.mode == NavBakeMode::TileCache && s.tileSizeCells > 0) {
    // Each side rounds up to whole tiles: 1000 by 500 cells with 64-cell tiles need 16 by 8, or
    // 128 tiles.
    const double tiles = std::ceil(width / s.tileSizeCells) * std::ceil(depth / s.tileSizeCells);
    if (tiles > kNavMaxTiles)
      return fmt::format("the navigation area needs {:.0f} tiles of {} cells; the bake allows at most {:.0f}", tiles,
                         s.tileSizeCells, kNavMaxTiles);
  }
  return {};
}

}  // namespace wm

namespace wm::nav_detail {

// The horizontal bounds stay as Recast computes them; only the bottom is adjusted to the cell
// height.
void VoxelBounds(const NavGeometry& g, float cellHeight, float bmin[3], float bmax[3]) {
  rcCalcBounds(Floats(g), static_cast<int>(g.vertices.size()), bmin, bmax);
  // Puts the bottom a thousandth of a cell above a cell boundary: a lowest vertex at 0.25 m with
  // 0.1 m cells gives 0.2001 m.
  bmin[1] = (std::floor(bmin[1] / cellHeight) + 1e-3f) * cellHeight;
  // A sheet at 0 m would get a bottom of 0.0001 m, above its own top; one cell lower makes it
  // -0.0999 m.
  if (bmin[1] >= bmax[1]) bmin[1] -= cellHeight;  // a flat sheet right on a cell boundary
}

std::vector<unsigned char> TriangleAreas(const NavGeometry& g, float maxSlopeDegrees) {
  // Recast writes only the triangles that are flat enough and face up, so the rest must start out
  // as not walkable.
  std::vector<unsigned char> areas(g.indices.size() / 3, RC_NULL_AREA);
  rcContext context(false);
  rcMarkWalkableTriangles(&context, maxSlopeDegrees, Floats(g), static_cast<int>(g.vertices.size()),
                          g.indices.data(), static_cast<int>(areas.size()), areas.data());
  return areas;
}

// Returns null as soon as a Recast step fails; the smart pointers free whatever was built by then.
// `areas` must hold one entry per triangle, in index order, because the loop uses the same number
// for both.
CompactFieldPtr VoxeliseEroded(const NavGeometry& g, const std::vector<unsigned char>& areas,
                               const VoxelBox& box, const NavMeshSettings& s, const NavVoxelSettings& v) {
  rcContext context(false);
  std::unique_ptr<rcHeightfield, HeightfieldDelete> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&context, *solid, box.width, box.height, box.bmin, box.bmax,
                                     s.cellSize, s.cellHeight))
    return nullptr;
  const float* vertices = Floats(g);
  for (int t = 0; t < static_cast<int>(areas.size()); ++t) {
    if (!Overlaps(g, t, box)) continue;
    const int* tri = &g.indices[t * 3];
    // Triangles that are not walkable are rasterised too, since walls and ceilings still take up
    // space. The climb is the merge threshold: when spans merge with tops no further apart than
    // this, the walkable mark survives.
    if (!rcRasterizeTriangle(&context, vertices + tri[0] * 3, vertices + tri[1] * 3, vertices + tri[2] * 3,
                             areas[t], *solid, v.walkableClimb))
      return nullptr;
  }
  // The order matters: this filter can make spans walkable, while the two after it only take that
  // mark away.
  if (s.filterLowHangingObstacles) rcFilterLowHangingWalkableObstacles(&context, v.walkableClimb, *solid);
  if (s.filterLedgeSpans) rcFilterLedgeSpans(&context, v.walkableHeight, v.walkableClimb, *solid);
  if (s.filterWalkableLowHeightSpans) rcFilterWalkableLowHeightSpans(&context, v.walkableHeight, *solid);

  CompactFieldPtr field(rcAllocCompactHeightfield());
  // Turns solid spans into the open space above them and links neighbours only where the agent has
  // head room and the step is within its climb.
  if (!field || !rcBuildCompactHeightfield(&context, v.walkableHeight, v.walkableClimb, *solid, *field))
    return nullptr;
  // Comes last because it measures distance to the border through those links. A 0.4 m radius with
  // 0.1 m cells takes 4 cells off each edge, so the agent can later be treated as a point.
  if (!rcErodeWalkableArea(&context, v.walkableRadius, *field)) return nullptr;
  return field;
}

}  // namespace wm::nav_detail
