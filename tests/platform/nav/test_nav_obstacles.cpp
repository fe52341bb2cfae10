// Box obstacles carving a tile-cache mesh: a door leaf in the doorway, toggled, moved, removed.
#include <gtest/gtest.h>

#include "nav_test_level.hpp"
#include "platform/nav/nav_mesh.hpp"

namespace wm {
namespace {

using Status = NavPath::Status;

class NavObstacles : public testing::Test {
 protected:
  void SetUp() override {
    mesh = test::BakeOrFail(test::TwoRooms(), test::SettingsFor(NavBakeMode::TileCache));
    ASSERT_TRUE(mesh);
  }
  Status AcrossTheDoorway() { return mesh->FindPath(test::kLeftRoom, test::kRightRoom).status; }
  // On the mesh: a sample in a 5 cm box lands right there.
  bool OnMesh(Vec3 p) {
    const auto snapped = mesh->SamplePosition(p, {0.05f, 1, 0.05f});
    return snapped && test::HorizontalDistance(*snapped, p) < 0.06f;
  }

  std::unique_ptr<NavMesh> mesh;
  const NavBoxObstacle door{test::kDoorCentre, test::kDoorHalfExtents, 0, true};
};

TEST_F(NavObstacles, DoorBlocksWhileCarvingAndFreesAtOnceWhenNot) {
  ASSERT_EQ(AcrossTheDoorway(), Status::Complete);
  const NavObstacleId id = mesh->AddObstacle(door);
  ASSERT_TRUE(id);

  const NavPath blocked = mesh->FindPath(test::kLeftRoom, test::kRightRoom);
  EXPECT_EQ(blocked.status, Status::Partial);
  ASSERT_FALSE(blocked.corners.empty());
  EXPECT_LT(blocked.corners.back().x, 0);  // ends on the near side of the door

  ASSERT_TRUE(mesh->SetObstacleCarving(id, false));
  EXPECT_EQ(AcrossTheDoorway(), Status::Complete);
  ASSERT_TRUE(mesh->SetObstacleCarving(id, true));
  EXPECT_EQ(AcrossTheDoorway(), Status::Partial);
  ASSERT_TRUE(mesh->RemoveObstacle(id));
  EXPECT_EQ(AcrossTheDoorway(), Status::Complete);
}

TEST_F(NavObstacles, RevisionMovesOnlyWhenTheCarvedShapeChanges) {
  const std::uint32_t start = mesh->Revision();
  NavBoxObstacle idle = door;
  idle.carving = false;
  const NavObstacleId id = mesh->AddObstacle(idle);
  ASSERT_TRUE(id);
  EXPECT_EQ(mesh->Revision(), start);  // not carving: the mesh is unchanged

  ASSERT_TRUE(mesh->UpdateObstacle(id, idle));
  EXPECT_EQ(mesh->Revision(), start);
  ASSERT_TRUE(mesh->SetObstacleCarving(id, true));
  const std::uint32_t carved = mesh->Revision();
  EXPECT_NE(carved, start);
  ASSERT_TRUE(mesh->SetObstacleCarving(id, true));  // written again, unchanged
  EXPECT_EQ(mesh->Revision(), carved);
  NavBoxObstacle moved = door;
  moved.centre.z = 0.5f;
  ASSERT_TRUE(mesh->UpdateObstacle(id, moved));
  EXPECT_NE(mesh->Revision(), carved);
}

// A swinging leaf: opened to 90 degrees about its hinge it lies along the wall's normal, against
// the doorway's side, and the doorway is passable again.
TEST_F(NavObstacles, MovingTheLeafRecarves) {
  const NavObstacleId id = mesh->AddObstacle(door);
  ASSERT_EQ(AcrossTheDoorway(), Status::Partial);
  NavBoxObstacle open = door;
  open.centre = {1.0f, 1.5f, -1.0f};  // hinge at (0, -1): the leaf now runs x 0..2 along the jamb
  open.yaw = 90;
  ASSERT_TRUE(mesh->UpdateObstacle(id, open));
  EXPECT_EQ(AcrossTheDoorway(), Status::Complete);
  ASSERT_TRUE(mesh->UpdateObstacle(id, door));
  EXPECT_EQ(AcrossTheDoorway(), Status::Partial);
}

TEST_F(NavObstacles, CarvedFootprintFollowsYawAndKeepsTheAgentRadiusClear) {
  // A 4 m x 0.2 m board lying in the left room, turned by its yaw.
  NavBoxObstacle board{{-5, 1, 2}, {2, 1, 0.1f}, 0, true};
  struct Case {
    float yaw;
    Vec3 point;
    bool onMesh;
  };
  const Case cases[] = {
      {0, {-6.5f, 0, 2}, false},     // on the board
      {0, {-5, 0, 2.25f}, false},    // 0.15 m beside it: within the agent radius
      {0, {-5, 0, 2.85f}, true},     // 0.75 m beside it
      {0, {-5, 0, 3.5f}, true},
      {90, {-6.5f, 0, 2}, true},     // turned a quarter: now runs along z
      {90, {-5, 0, 3.5f}, false},
      {-90, {-5, 0, 0.5f}, false},
      {45, {-5.9f, 0, 2.9f}, false},  // the diagonal through (-5, 2) toward -x, +z
      {45, {-4.1f, 0, 2.9f}, true},
  };
  for (const Case& c : cases) {
    board.yaw = c.yaw;
    const NavObstacleId id = mesh->AddObstacle(board);
    ASSERT_TRUE(id);
    EXPECT_EQ(OnMesh(c.point), c.onMesh) << "yaw " << c.yaw << " at " << c.point.x << ", " << c.point.z;
    mesh->RemoveObstacle(id);
    EXPECT_TRUE(OnMesh(c.point)) << "after removal, yaw " << c.yaw;
  }
}

TEST_F(NavObstacles, WhatBlocksDependsOnHeightAboveTheFloor) {
  struct Case {
    const char* name;
    Vec3 centre;
    Vec3 halfExtents;
    Status status;
  };
  const Case cases[] = {
      {"leaf on the floor", test::kDoorCentre, test::kDoorHalfExtents, Status::Partial},
      {"leaf 5 cm above the floor", {0, 1.55f, 0}, {0.05f, 1.45f, 1}, Status::Partial},
      {"lintel above head height", {0, 2.75f, 0}, {0.05f, 0.25f, 1}, Status::Complete},
      {"narrow post leaves room", {0, 1, 0.95f}, {0.05f, 1, 0.05f}, Status::Complete},
  };
  for (const Case& c : cases) {
    const NavObstacleId id = mesh->AddObstacle({c.centre, c.halfExtents, 0, true});
    ASSERT_TRUE(id) << c.name;
    EXPECT_EQ(AcrossTheDoorway(), c.status) << c.name;
    mesh->RemoveObstacle(id);
  }
}

TEST_F(NavObstacles, DeadAndForeignIdsAreRefused) {
  const NavObstacleId first = mesh->AddObstacle(door);
  ASSERT_TRUE(first);
  ASSERT_TRUE(mesh->RemoveObstacle(first));
  EXPECT_FALSE(mesh->Obstacle(first));
  EXPECT_FALSE(mesh->SetObstacleCarving(first, true));
  EXPECT_FALSE(mesh->RemoveObstacle(first));
  EXPECT_FALSE(mesh->RemoveObstacle(NavObstacleId{}));

  // The slot is reused by the next obstacle; the old id must not reach it.
  NavBoxObstacle idle = door;
  idle.carving = false;
  const NavObstacleId second = mesh->AddObstacle(idle);
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_FALSE(mesh->SetObstacleCarving(first, true));
  EXPECT_EQ(AcrossTheDoorway(), Status::Complete);
  ASSERT_TRUE(mesh->Obstacle(second));
  EXPECT_EQ(*mesh->Obstacle(second), idle);
}

TEST_F(NavObstacles, RefusesBadBoxesAndOneTileMeshes) {
  EXPECT_FALSE(mesh->AddObstacle({{NAN, 0, 0}, {1, 1, 1}, 0, true}));
  EXPECT_FALSE(mesh->AddObstacle({{0, 0, 0}, {-1, 1, 1}, 0, true}));
  // Wider than the eight tiles the cache can record for one obstacle (tiles are 6.4 m).
  EXPECT_FALSE(mesh->AddObstacle({{0, 1, 0}, {12, 1, 4}, 0, true}));
  EXPECT_EQ(AcrossTheDoorway(), Status::Complete);

  const NavObstacleId id = mesh->AddObstacle(door);
  NavBoxObstacle huge = door;
  huge.halfExtents = {12, 1, 4};
  EXPECT_FALSE(mesh->UpdateObstacle(id, huge));  // the old carve is gone and the new one not made
  ASSERT_TRUE(mesh->Obstacle(id));
  EXPECT_FALSE(mesh->Obstacle(id)->carving);
  EXPECT_EQ(AcrossTheDoorway(), Status::Complete);

  const auto still = test::BakeOrFail(test::TwoRooms(), test::SettingsFor(NavBakeMode::SingleTile));
  ASSERT_TRUE(still);
  EXPECT_FALSE(still->CanCarve());
  EXPECT_FALSE(still->AddObstacle(door));
}

// Many changes between two queries are all applied, more than the cache queues at once.
TEST_F(NavObstacles, ManyChangesBeforeOneQuery) {
  constexpr int kPosts = 12;
  auto post = [](int i) { return Vec3{-9.0f + 0.7f * i, 0, -4}; };
  NavObstacleId ids[kPosts];
  for (int i = 0; i < kPosts; ++i) {
    ids[i] = mesh->AddObstacle({post(i) + Vec3{0, 1, 0}, {0.1f, 1, 0.1f}, 0, true});
    ASSERT_TRUE(ids[i]);
  }
  ASSERT_TRUE(mesh->AddObstacle(door));
  for (int i = 0; i < kPosts; ++i) EXPECT_FALSE(OnMesh(post(i))) << i;
  EXPECT_EQ(AcrossTheDoorway(), Status::Partial);

  for (int i = 0; i < kPosts; ++i) ASSERT_TRUE(mesh->SetObstacleCarving(ids[i], false));
  for (int i = 0; i < kPosts; ++i) EXPECT_TRUE(OnMesh(post(i))) << i;
  EXPECT_EQ(AcrossTheDoorway(), Status::Partial);
}

}  // namespace
}  // namespace wm
