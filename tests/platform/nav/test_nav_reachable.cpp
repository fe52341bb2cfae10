// Reachability from the mesh's connected regions must say what a path search says, before
// and after a door carves the mesh, and also when the search's own limits cut a path short.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "nav_test_level.hpp"
#include "platform/nav/nav_mesh.hpp"

namespace wm {
namespace {

using Status = NavPath::Status;

struct Level {
  const char* name;
  NavGeometry (*geometry)();
  NavBakeMode mode;
  int maxPathPolygons;  // small budgets make long paths Partial
  int maxPathCorners;
};

// Points on both rooms, the dais, the island, the doorway, and off the mesh.
std::vector<Vec3> Probes(std::mt19937& rng, int count) {
  std::vector<Vec3> out = {test::kLeftRoom, test::kRightRoom, test::kDaisTop, test::kIsland, test::kNowhere};
  std::uniform_real_distribution<float> x(-21, 21), y(-0.5f, 1.0f), z(-21, 21);
  for (int i = 0; i < count; ++i) out.push_back({x(rng), y(rng), z(rng)});
  return out;
}

TEST(NavReachable, AgreesWithAPathSearchEverywhere) {
  const Level levels[] = {
      {"two rooms, one tile", test::TwoRooms, NavBakeMode::SingleTile, 512, 256},
      {"two rooms, tile cache", test::TwoRooms, NavBakeMode::TileCache, 512, 256},
      {"house, tile cache", test::HouseLayout, NavBakeMode::TileCache, 512, 256},
      {"house, short buffers", test::HouseLayout, NavBakeMode::TileCache, 12, 4},
  };
  std::mt19937 rng(11);
  for (const Level& level : levels) {
    NavMeshSettings settings = test::SettingsFor(level.mode);
    settings.maxPathPolygons = level.maxPathPolygons;
    settings.maxPathCorners = level.maxPathCorners;
    std::unique_ptr<NavMesh> mesh = test::BakeOrFail(level.geometry(), settings);
    ASSERT_TRUE(mesh) << level.name;
    NavObstacleId door;
    if (mesh->CanCarve()) door = mesh->AddObstacle({test::kDoorCentre, test::kDoorHalfExtents, 0, false});
    const std::vector<Vec3> probes = Probes(rng, 40);
    int complete = 0, not_complete = 0;
    for (bool carving : {false, true, false}) {
      if (door) ASSERT_TRUE(mesh->SetObstacleCarving(door, carving));
      for (Vec3 a : probes)
        for (Vec3 b : probes) {
          const bool found = mesh->FindPath(a, b).status == Status::Complete;
          (found ? complete : not_complete)++;
          ASSERT_EQ(mesh->Reachable(a, b), found)
              << level.name << (carving ? ", door carving" : "") << ": " << a.x << " " << a.y << " " << a.z << " to "
              << b.x << " " << b.y << " " << b.z;
        }
    }
    EXPECT_GT(complete, 0) << level.name;
    EXPECT_GT(not_complete, 0) << level.name;
  }
}

}  // namespace
}  // namespace wm
