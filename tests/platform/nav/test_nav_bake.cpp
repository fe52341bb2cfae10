// Baking: settings in voxel units, refused input, and the house layout in both modes.
#include <gtest/gtest.h>

#include "nav_test_level.hpp"
#include "platform/nav/nav_mesh.hpp"

namespace wm {
namespace {

using test::BakeOrFail;

// The defaults must be the house benchmark's Recast settings to the cell, whatever float rounding
// 2.0 / 0.1 or 12 / 0.1 happens to produce.
TEST(NavMeshSettings, DefaultsAreTheHouseBenchmarkVoxelSettings) {
  const NavMeshSettings s;
  EXPECT_EQ(s.cellSize, 0.1f);
  EXPECT_EQ(s.cellHeight, 0.1f);
  // The whole-cell values are compared exactly, because one cell either way changes the bake.
  // Rounding up a quotient a hair above 20 would give 21, and truncating one a hair below 120
  // would give 119. The float values further down get a few units of rounding slack instead.
  const NavVoxelSettings v = ToVoxelSettings(s);
  EXPECT_EQ(v.walkableSlopeAngle, 45.0f);
  EXPECT_EQ(v.walkableHeight, 20);
  EXPECT_EQ(v.walkableRadius, 4);
  EXPECT_EQ(v.walkableClimb, 4);
  EXPECT_EQ(v.minRegionArea, 64);
  EXPECT_EQ(v.mergeRegionArea, 400);
  EXPECT_EQ(v.maxEdgeLen, 120);
  EXPECT_FLOAT_EQ(v.maxSimplificationError, 1.3f);
  EXPECT_EQ(v.maxVertsPerPoly, 6);
  EXPECT_FLOAT_EQ(v.detailSampleDist, 0.6f);
  EXPECT_FLOAT_EQ(v.detailSampleMaxError, 0.1f);
  EXPECT_EQ(s.partition, NavPartition::Watershed);
  EXPECT_EQ(s.mode, NavBakeMode::SingleTile);
  // One check covers all three filters, so a failure says that at least one is on but not which.
  EXPECT_FALSE(s.filterLowHangingObstacles || s.filterLedgeSpans || s.filterWalkableLowHeightSpans);
}

// Each case spoils one thing in otherwise default settings. Validation must return a message, and
// a bake with the same settings must return that same message and no mesh.
TEST(NavMeshSettings, ValidationNamesWhatIsWrong) {
  struct Case {
    const char* name;
    void (*change)(NavMeshSettings&);
  };
  // An agent height of 0.2 m over 0.1 m cells is 2 cells, one short of the minimum. The two cache
  // cases also switch the mode, since the default is the single tile.
  const Case cases[] = {
      {"zero cell size", [](NavMeshSettings& s) { s.cellSize = 0; }},
      {"seven verts per polygon", [](NavMeshSettings& s) { s.vertsPerPoly = 7; }},
      {"vertical slope", [](NavMeshSettings& s) { s.agentMaxSlope = 90; }},
      {"agent shorter than 3 cells", [](NavMeshSettings& s) { s.agentHeight = 0.2f; }},
      {"flat snap box", [](NavMeshSettings& s) { s.snapHalfExtents.y = 0; }},
      {"cache tile over 255 cells", [](NavMeshSettings& s) { s.mode = NavBakeMode::TileCache; s.tileSizeCells = 256; }},
      {"cache without obstacles", [](NavMeshSettings& s) { s.mode = NavBakeMode::TileCache; s.maxObstacles = 0; }},
  };
  // The defaults have to pass first, or a case below could be refused for something other than its
  // own change.
  EXPECT_EQ(ValidateSettings(NavMeshSettings{}), "");
  for (const Case& c : cases) {
    NavMeshSettings s;
    c.change(s);
    const std::string error = ValidateSettings(s);
    EXPECT_NE(error, "") << c.name;
    // The two-room level bakes with good settings, so a refusal here can only come from the
    // settings.
    const NavBakeResult result = NavMesh::Bake(test::TwoRooms(), s);
    EXPECT_FALSE(result.mesh) << c.name;
    EXPECT_EQ(result.error, error) << c.name;
  }
}

TEST(NavMeshBake, RefusesBadGeometry) {
  NavGeometry wallOnly;
  // The top of this wall is flat but only 0.2 m wide. Keeping the default agent radius of 4 cells,
  // 0.4 m, clear of both edges leaves no surface.
  wallOnly.AddBox({0, 1.5f, 0}, {0.1f, 1.5f, 5});  // nothing wide enough to stand on
  NavGeometry badIndex = test::TwoRooms();
  // Valid indices end at size - 1, so the vertex count itself is the first one out of range.
  badIndex.indices.back() = static_cast<int>(badIndex.vertices.size());
  NavGeometry ragged = test::TwoRooms();
  // Three indices make a triangle, so dropping one leaves the last triangle incomplete.
  ragged.indices.pop_back();
  NavGeometry notFinite = test::TwoRooms();
  notFinite.vertices[0].x = std::nanf("");

  const std::pair<const char*, NavGeometry> cases[] = {
      {"empty", NavGeometry{}}, {"wall only", wallOnly}, {"index out of range", badIndex},
      {"ragged indices", ragged}, {"NaN vertex", notFinite}};
  for (NavBakeMode mode : {NavBakeMode::SingleTile, NavBakeMode::TileCache}) {
    for (const auto& [name, geometry] : cases) {
      const NavBakeResult result = NavMesh::Bake(geometry, test::SettingsFor(mode));
      EXPECT_FALSE(result.mesh) << name;
      EXPECT_NE(result.error, "") << name;
    }
  }
}

// Placed meshes and boxes keep their faces pointing out, so floors stay walkable however they
// are turned or mirrored.
TEST(NavGeometry, PlacedFloorsStayWalkable) {
  // The winding makes both triangles face up: for 0, 1, 2 the edges (0, 0, 4) and (4, 0, 4) have
  // the cross product (0, 16, 0).
  const std::vector<Vec3> quad{{-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, {2, 0, -2}};
  const std::vector<int> faces{0, 1, 2, 0, 2, 3};
  struct Case {
    const char* name;
    void (*add)(NavGeometry&, const std::vector<Vec3>&, const std::vector<int>&);
  };
  // Mirroring x alone would turn that cross product into (0, -16, 0), a floor facing down, unless
  // the winding is reversed as well. Every case puts its top at y = 1 around x = 10 (for the boxes
  // 0.9 + 0.1), so one sample checks them all.
  const Case cases[] = {
      {"mesh", [](NavGeometry& g, auto& v, auto& i) { g.AddMesh(v, i, {10, 1, 0}); }},
      {"mirrored mesh", [](NavGeometry& g, auto& v, auto& i) { g.AddMesh(v, i, {10, 1, 0}, Quat::Identity(), {-1, 1, 1}); }},
      {"turned mesh", [](NavGeometry& g, auto& v, auto& i) { g.AddMesh(v, i, {10, 1, 0}, Quat::Euler(0, 30, 0), {2, 1, 1}); }},
      {"turned box", [](NavGeometry& g, auto&, auto&) { g.AddBox({10, 0.9f, 0}, {2, 0.1f, 2}, Quat::Euler(0, 45, 0)); }},
      {"mirrored box", [](NavGeometry& g, auto&, auto&) { g.AddBox({10, 0.9f, 0}, {-2, 0.1f, 2}); }},
  };
  for (const Case& c : cases) {
    NavGeometry g;
    c.add(g, quad, faces);
    const NavBakeResult result = NavMesh::Bake(g, NavMeshSettings{});
    ASSERT_TRUE(result.mesh) << c.name << ": " << result.error;
    // The box reaches from y 0.5 to 2.5 but only 0.1 m sideways, so it finds just the floor under
    // the point.
    const auto onTop = result.mesh->SamplePosition({10, 1.5f, 0}, {0.1f, 1, 0.1f});
    ASSERT_TRUE(onTop) << c.name;
    EXPECT_NEAR(onTop->y, 1, 0.06f) << c.name;
  }
}

class NavHouseBake : public testing::TestWithParam<NavBakeMode> {};

// Every room of the house reaches every other through the 2 m doorways, across tile seams too.
TEST_P(NavHouseBake, EveryRoomReachesEveryOther) {
  const auto mesh = BakeOrFail(test::HouseLayout(), test::SettingsFor(GetParam()));
  ASSERT_TRUE(mesh);
  const NavBakeStats& stats = mesh->Stats();
  EXPECT_GT(stats.polygons, 0);
  EXPECT_GT(stats.seconds, 0);
  // One tile, or 400 cells / 64 per tile = 7 tiles a side.
  EXPECT_EQ(stats.tiles, GetParam() == NavBakeMode::SingleTile ? 1 : 49);
  EXPECT_EQ(mesh->CanCarve(), GetParam() == NavBakeMode::TileCache);

  // One path object serves all 240 ordered pairs, so each query must replace the previous result.
  NavPath path;
  for (int from = 0; from < 16; ++from) {
    for (int to = 0; to < 16; ++to) {
      if (from == to) continue;
      // This must be an assertion: the check after it reads the last corner, which needs a path
      // that was found.
      ASSERT_EQ(mesh->FindPath(test::HouseRoomCentre(from), test::HouseRoomCentre(to), path),
                NavPath::Status::Complete)
          << from << " -> " << to;
      EXPECT_LT(test::HorizontalDistance(path.corners.back(), test::HouseRoomCentre(to)), 0.01f);
    }
  }
}

// Geometry over the size limits is refused before any voxel work (these took minutes, or broke the
// rasteriser's stack, before the check); the limits sit well above the house.
TEST(NavMeshBake, RefusesGeometryOverTheSizeLimits) {
  struct Case {
    const char* name;
    Vec3 centre, halfExtents;
    NavBakeMode mode;
    const char* error;
  };
  // The 10 000 km floor also exceeds the column limit, but the coordinate message is expected, so
  // that check has to come first. A 3 km side is 30 000 cells, or 900 million columns, in either
  // mode. The far box is only 2 m wide and fails by its position alone.
  const Case cases[] = {
      {"floor of 10 000 km", {0, -0.5f, 0}, {5e6f, 0.5f, 5e6f}, NavBakeMode::TileCache, "beyond the navigation limit"},
      {"floor of 3 km", {0, -0.5f, 0}, {1500, 0.5f, 1500}, NavBakeMode::TileCache, "voxel columns"},
      {"floor of 3 km, one tile", {0, -0.5f, 0}, {1500, 0.5f, 1500}, NavBakeMode::SingleTile, "voxel columns"},
      {"far away", {0, 1e20f, 0}, {1, 1, 1}, NavBakeMode::SingleTile, "beyond the navigation limit"},
  };
  for (const Case& c : cases) {
    NavGeometry g;
    g.AddBox(c.centre, c.halfExtents);
    const NavBakeResult result = NavMesh::Bake(g, test::SettingsFor(c.mode));
    EXPECT_FALSE(result.mesh) << c.name;
    EXPECT_NE(result.error.find(c.error), std::string::npos) << c.name << ": " << result.error;
  }
  // Many small tiles over an area within the column limit.
  NavMeshSettings small = test::SettingsFor(NavBakeMode::TileCache);
  small.tileSizeCells = 8;
  NavGeometry g;
  g.AddBox({0, -0.5f, 0}, {100, 0.5f, 100});
  // The 200 m floor is 2000 cells a side. With 64-cell tiles that is 32 tiles a side and passes;
  // with 8-cell tiles it is 250 a side, 62 500 in all, so the tile count alone causes the refusal.
  EXPECT_EQ(CheckBakeSize(g, test::SettingsFor(NavBakeMode::TileCache)), "");
  EXPECT_NE(CheckBakeSize(g, small).find("tiles of 8 cells"), std::string::npos) << CheckBakeSize(g, small);
  EXPECT_EQ(CheckBakeSize(test::HouseLayout(), test::SettingsFor(NavBakeMode::TileCache)), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, NavHouseBake, testing::Values(NavBakeMode::SingleTile, NavBakeMode::TileCache),
                         test::ModeName);

}  // namespace
}  // namespace wm
