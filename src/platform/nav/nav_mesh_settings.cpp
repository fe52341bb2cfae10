/*
 * Turns settings in metres into the voxel counts the bake works with, and checks settings before
 * they are used. The check names the first problem it finds, or returns an empty string. It runs
 * the conversion itself to test limits that exist only in cells, so a change in rounding also
 * changes which settings pass.
 */
#include "platform/nav/nav_mesh_settings.hpp"

#include <cmath>

namespace wm {
namespace {

// Tolerance for metres that are meant to be whole multiples of a cell.
constexpr float kCellSlack = 1e-3f;

// Rounds up so clearance does not fall short: a 0.45 m radius with 0.1 m cells becomes 5 cells.
int CellsUp(float metres, float cell) { return static_cast<int>(std::ceil(metres / cell - kCellSlack)); }
// Rounds down so a limit is not exceeded beyond the slack: a 0.45 m climb becomes 4 cells.
int CellsDown(float metres, float cell) { return static_cast<int>(std::floor(metres / cell + kCellSlack)); }
int Square(float cells) { return static_cast<int>(std::lround(cells * cells)); }

}  // namespace

NavVoxelSettings ToVoxelSettings(const NavMeshSettings& s) {
  NavVoxelSettings v;
  v.walkableHeight = CellsUp(s.agentHeight, s.cellHeight);
  v.walkableRadius = CellsUp(s.agentRadius, s.cellSize);
  v.walkableClimb = CellsDown(s.agentMaxClimb, s.cellHeight);
  v.walkableSlopeAngle = s.agentMaxSlope;
  // Region sizes are the sides of a square, so 8 cells become an area of 64.
  v.minRegionArea = Square(s.regionMinSize);
  v.mergeRegionArea = Square(s.regionMergeSize);
  // 12 m at 0.1 m per cell gives 120; 0 stays 0 and still means no limit.
  v.maxEdgeLen = CellsDown(s.edgeMaxLength, s.cellSize);
  v.maxSimplificationError = s.edgeMaxError;
  v.maxVertsPerPoly = s.vertsPerPoly;
  v.detailSampleDist = s.detailSampleDistance;
  v.detailSampleMaxError = s.detailSampleMaxError;
  // Erosion reaches agentRadius into the neighbours; three more cells keep outlines identical at seams.
  v.tileBorder = v.walkableRadius + 3;
  return v;
}

std::string ValidateSettings(const NavMeshSettings& s) {
  auto positive = [](float v) { return std::isfinite(v) && v > 0; };
  if (!positive(s.cellSize) || !positive(s.cellHeight)) return "cell size and height must be positive";
  if (!positive(s.agentHeight)) return "agent height must be positive";
  // NaN fails these comparisons, so the negated form rejects it along with negative values.
  if (!(s.agentRadius >= 0) || !(s.agentMaxClimb >= 0)) return "agent radius and climb must not be negative";
  if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90)) return "agent slope must be in [0, 90) degrees";
  if (s.vertsPerPoly < 3 || s.vertsPerPoly > 6) return "verts per polygon must be 3..6";
  if (!(s.regionMinSize >= 0) || !(s.regionMergeSize >= 0) || !(s.edgeMaxLength >= 0) ||
      !(s.edgeMaxError >= 0) || !(s.detailSampleDistance >= 0) || !(s.detailSampleMaxError >= 0))
    return "region, edge and detail settings must not be negative";
  if (!(s.snapHalfExtents.x > 0 && s.snapHalfExtents.y > 0 && s.snapHalfExtents.z > 0))
    return "snap half extents must be positive";
  if (s.maxSearchNodes < 1 || s.maxSearchNodes > 65535) return "search nodes must be 1..65535";
  if (s.maxPathPolygons < 1 || s.maxPathCorners < 2) return "path buffers are too small";
  if (s.mode == NavBakeMode::TileCache) {
    // A cache layer stores its side in one byte.
    if (s.tileSizeCells < 8 || s.tileSizeCells > 255) return "tile size must be 8..255 cells";
    if (s.maxObstacles < 1 || s.maxObstacles > 65535) return "max obstacles must be 1..65535";
  }
  // Must come after the cell size checks, since the conversion divides by both sizes.
  const NavVoxelSettings v = ToVoxelSettings(s);
  if (v.walkableHeight < 3) return "agent height must span at least 3 cells";
  // Voxel heights are 16-bit inside a heightfield.
  if (v.walkableHeight > 0xff || v.walkableClimb > 0xff) return "agent height or climb spans too many cells";
  return {};
}

}  // namespace wm
