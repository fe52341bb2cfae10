#pragma once
// How a navigation mesh is baked and queried. The defaults are the house benchmark's
// settings: 0.1 m voxels, an agent 2 m tall and 0.4 m wide that steps over 0.4 m.
#include <string>

#include "platform/core/math.hpp"

namespace wm {

enum class NavBakeMode {
  // One static tile. Cheapest to query; obstacles cannot carve it.
  SingleTile,
  // Square tiles kept in a cache, so box obstacles can carve them while the game runs.
  // Regions come from per-tile layers and polygons carry no detail heights: heights are
  // interpolated between outline corners, so a dais inside a room reads as the floor around it.
  TileCache,
};

// How the single-tile bake splits the walkable area into regions.
enum class NavPartition { Watershed, Monotone, Layers };

struct NavMeshSettings {
  // The agent the mesh is baked for.
  float agentRadius = 0.4f;     // m; the mesh keeps this far from walls and drops
  float agentHeight = 2.0f;     // m of head room needed
  float agentMaxClimb = 0.4f;   // m; ledges up to this high are stepped over
  float agentMaxSlope = 45.0f;  // degrees

  // Voxels.
  float cellSize = 0.1f;    // m, horizontal
  float cellHeight = 0.1f;  // m, vertical

  // Regions, outlines and polygons.
  float regionMinSize = 8.0f;     // cells along a side: smaller islands are dropped
  float regionMergeSize = 20.0f;  // cells along a side: smaller regions merge into neighbours
  float edgeMaxLength = 12.0f;    // m; 0 means no limit
  float edgeMaxError = 1.3f;      // cells an outline may stray from the voxel border
  int vertsPerPoly = 6;           // 3..6
  float detailSampleDistance = 0.6f;  // m between height samples; 0 keeps polygon vertices only
  float detailSampleMaxError = 0.1f;  // m the detail surface may stray from the voxels
  NavPartition partition = NavPartition::Watershed;

  // Optional voxel filters.
  bool filterLowHangingObstacles = false;
  bool filterLedgeSpans = false;
  bool filterWalkableLowHeightSpans = false;

  NavBakeMode mode = NavBakeMode::SingleTile;
  int tileSizeCells = 64;  // TileCache: cells along a tile side, at most 255
  int maxObstacles = 128;  // TileCache: obstacles carving at the same time

  // Queries.
  Vec3 snapHalfExtents{1.0f, 2.0f, 1.0f};  // how far path ends and agents may lie off the mesh
  int maxSearchNodes = 2048;   // path search budget; longer searches end Partial
  int maxPathPolygons = 512;   // polygons in a path corridor; longer paths end Partial
  int maxPathCorners = 256;    // corners in a path; longer paths end Partial
};

// The settings in voxel units, as the bake uses them.
struct NavVoxelSettings {
  int walkableHeight = 0;  // cells
  int walkableRadius = 0;  // cells
  int walkableClimb = 0;   // cells
  float walkableSlopeAngle = 0;  // degrees
  int minRegionArea = 0;    // cells²
  int mergeRegionArea = 0;  // cells²
  int maxEdgeLen = 0;       // cells
  float maxSimplificationError = 0;
  int maxVertsPerPoly = 0;
  float detailSampleDist = 0;      // m
  float detailSampleMaxError = 0;  // m
  int tileBorder = 0;  // cells around a cache tile, so neighbouring tiles agree at their seams
};

// Metres become whole cells with a small tolerance, so 2.0 m / 0.1 m is 20 cells, never 19 or 21.
NavVoxelSettings ToVoxelSettings(const NavMeshSettings& settings);

// Empty when the settings can be baked; otherwise what is wrong with them.
std::string ValidateSettings(const NavMeshSettings& settings);

}  // namespace wm
