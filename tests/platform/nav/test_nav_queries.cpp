// Path, sample, closest-edge and ray queries on the two-room level, for both bake modes.
#include <gtest/gtest.h>

#include <cmath>

#include "nav_test_level.hpp"
#include "platform/nav/nav_mesh.hpp"

namespace wm {
namespace {

using test::HorizontalDistance;

class NavQueries : public testing::TestWithParam<NavBakeMode> {
 protected:
  static void SetUpTestSuite() {
    for (NavBakeMode mode : {NavBakeMode::SingleTile, NavBakeMode::TileCache})
      meshes[static_cast<int>(mode)] = test::BakeOrFail(test::TwoRooms(), test::SettingsFor(mode));
  }
  static void TearDownTestSuite() {
    for (auto& mesh : meshes) mesh.reset();
  }
  void SetUp() override { ASSERT_TRUE(meshes[static_cast<int>(GetParam())]); }
  NavMesh& Mesh() { return *meshes[static_cast<int>(GetParam())]; }

  static inline std::unique_ptr<NavMesh> meshes[2];
};

// Where a path crosses the wall plane x = 0 it must be inside the doorway.
void ExpectCrossesWallOnlyAtDoorway(const NavPath& path) {
  for (size_t i = 1; i < path.corners.size(); ++i) {
    const Vec3 a = path.corners[i - 1], b = path.corners[i];
    if ((a.x < 0) == (b.x < 0)) continue;
    const float z = a.z + (b.z - a.z) * (0 - a.x) / (b.x - a.x);
    EXPECT_LT(std::abs(z), 1.0f) << "crosses the wall at z = " << z;
  }
}

TEST_P(NavQueries, PathAcrossRoomsIsCompleteThroughTheDoorway) {
  const NavPath path = Mesh().FindPath(test::kLeftRoom, test::kRightRoom);
  ASSERT_EQ(path.status, NavPath::Status::Complete);
  ASSERT_GE(path.corners.size(), 3u);  // the straight line would hit the wall: it turns at the doorway
  EXPECT_LT(HorizontalDistance(path.corners.front(), test::kLeftRoom), 0.01f);
  EXPECT_LT(HorizontalDistance(path.corners.back(), test::kRightRoom), 0.01f);
  ExpectCrossesWallOnlyAtDoorway(path);
  EXPECT_GT(path.Length(), Distance(test::kLeftRoom, test::kRightRoom));
}

TEST_P(NavQueries, PathWithinOneRoomIsItsTwoEnds) {
  const NavPath path = Mesh().FindPath({-7, 0, -2}, {-3, 0, 2});
  ASSERT_EQ(path.status, NavPath::Status::Complete);
  EXPECT_EQ(path.corners.size(), 2u);
}

TEST_P(NavQueries, PathToAnIslandIsPartialAndEndsAtTheNearestReachablePoint) {
  const NavPath path = Mesh().FindPath(test::kLeftRoom, test::kIsland);
  ASSERT_EQ(path.status, NavPath::Status::Partial);
  ASSERT_FALSE(path.corners.empty());
  // The east edge of the main floor (x = 10, less the agent radius) is closest to the island.
  EXPECT_NEAR(path.corners.back().x, 9.6f, 0.2f);
  ExpectCrossesWallOnlyAtDoorway(path);
}

TEST_P(NavQueries, PathWithAnEndOffTheMeshIsInvalid) {
  const std::pair<Vec3, Vec3> cases[] = {{test::kLeftRoom, test::kNowhere},
                                         {test::kNowhere, test::kLeftRoom},
                                         {test::kLeftRoom, {-5, 5, 0}},  // 5 m above the floor: outside the snap box
                                         {{NAN, 0, 0}, test::kLeftRoom}};
  NavPath reused = Mesh().FindPath(test::kLeftRoom, test::kRightRoom);
  for (const auto& [from, to] : cases) {
    const NavPath path = Mesh().FindPath(from, to);
    EXPECT_EQ(path.status, NavPath::Status::Invalid);
    EXPECT_TRUE(path.corners.empty());
    // A reused path is emptied, not left with the previous corners.
    EXPECT_EQ(Mesh().FindPath(from, to, reused), NavPath::Status::Invalid);
    EXPECT_TRUE(reused.corners.empty());
  }
}

TEST_P(NavQueries, SamplePositionSnapsOntoTheSurface) {
  const auto onFloor = Mesh().SamplePosition({-5, 1.5f, 0}, {1, 2, 1});
  ASSERT_TRUE(onFloor);
  EXPECT_NEAR(onFloor->y, 0, 0.05f);
  EXPECT_LT(HorizontalDistance(*onFloor, {-5, 0, 0}), 0.01f);

  // Beside the wall the nearest mesh point is the agent radius away from it.
  const auto byWall = Mesh().SamplePosition({-0.2f, 0, 3}, {1, 2, 1});
  ASSERT_TRUE(byWall);
  EXPECT_NEAR(byWall->x, -0.5f, 0.15f);

  const auto onDais = Mesh().SamplePosition({5, 1, 2.5f}, {1, 2, 1});
  ASSERT_TRUE(onDais);
  // Only the one-tile mesh carries detail heights; a tile-cache polygon spans the dais at floor level.
  EXPECT_NEAR(onDais->y, GetParam() == NavBakeMode::SingleTile ? 0.2f : 0.0f, 0.06f);

  EXPECT_FALSE(Mesh().SamplePosition(test::kNowhere, {1, 2, 1}));
}

TEST_P(NavQueries, ClosestEdgeWithinRadius) {
  struct Case {
    Vec3 position;
    float radius;
    bool found;
    Vec3 edge;
    Vec3 normal;
  };
  // Left room: walkable x -9.6..-0.5, z -4.6..4.6.
  const Case cases[] = {
      {{-8, 0, 3.5f}, 2.0f, true, {-8, 0, 4.6f}, {0, 0, -1}},   // north wall, 1.1 m away
      {{-8.5f, 0, -1}, 2.0f, true, {-9.6f, 0, -1}, {1, 0, 0}},   // west wall
      {{-8, 0, 3.5f}, 0.5f, false, {}, {}},                      // nothing within half a metre
      {{-8, 0, 3.5f}, 0.0f, false, {}, {}},
      {test::kNowhere, 50.0f, false, {}, {}},                    // off the mesh
  };
  for (const Case& c : cases) {
    const auto hit = Mesh().FindClosestEdge(c.position, c.radius);
    ASSERT_EQ(hit.has_value(), c.found) << c.position.x << ", " << c.position.z << " r " << c.radius;
    if (!hit) continue;
    EXPECT_LT(HorizontalDistance(hit->position, c.edge), 0.15f);
    EXPECT_NEAR(hit->distance, HorizontalDistance(c.position, c.edge), 0.15f);
    EXPECT_GT(Dot(hit->normal, c.normal), 0.95f);
    EXPECT_EQ(hit->normal.y, 0);
  }
}

TEST_P(NavQueries, RaycastStopsAtTheMeshBoundary) {
  const NavRaycastHit intoWall = Mesh().Raycast({-5, 0, 0}, {-5, 0, 10});
  EXPECT_TRUE(intoWall.blocked);
  EXPECT_NEAR(intoWall.position.z, 4.6f, 0.15f);
  EXPECT_GT(Dot(intoWall.normal, {0, 0, -1}), 0.95f);

  const NavRaycastHit throughWall = Mesh().Raycast({-5, 0, 3}, {5, 0, 3});
  EXPECT_TRUE(throughWall.blocked);
  EXPECT_NEAR(throughWall.position.x, -0.5f, 0.15f);

  const NavRaycastHit throughDoorway = Mesh().Raycast({-5, 0, 0}, {5, 0, 0});
  EXPECT_FALSE(throughDoorway.blocked);
  EXPECT_LT(HorizontalDistance(throughDoorway.position, {5, 0, 0}), 0.01f);

  const NavRaycastHit offMesh = Mesh().Raycast(test::kNowhere, test::kLeftRoom);
  EXPECT_TRUE(offMesh.blocked);
  EXPECT_EQ(offMesh.position, test::kNowhere);
}

INSTANTIATE_TEST_SUITE_P(Modes, NavQueries, testing::Values(NavBakeMode::SingleTile, NavBakeMode::TileCache),
                         test::ModeName);

}  // namespace
}  // namespace wm
