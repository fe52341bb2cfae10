#pragma once
// Small levels for navigation tests, built from boxes in code.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/nav/nav_geometry.hpp"
#include "platform/nav/nav_mesh.hpp"

namespace wm::test {

// Two rooms on a 20 x 10 m floor (top at y = 0), split by a wall on x = 0 with a 2 m doorway
// at z -1..1. The right room holds a 0.2 m dais (x 3.5..6.5, z 1..4); a separate 4 x 4 m island
// floor lies east of the level, out of reach.
inline constexpr Vec3 kLeftRoom{-5, 0, 0};
inline constexpr Vec3 kRightRoom{5, 0, -2};
inline constexpr Vec3 kDaisTop{5, 0.2f, 2.5f};
inline constexpr Vec3 kIsland{16, 0, 0};
inline constexpr Vec3 kNowhere{100, 0, 100};
// A door leaf filling the doorway.
inline constexpr Vec3 kDoorCentre{0, 1.5f, 0};
inline constexpr Vec3 kDoorHalfExtents{0.05f, 1.5f, 1.0f};

inline NavGeometry TwoRooms() {
  NavGeometry g;
  g.AddBox({0, -0.1f, 0}, {10, 0.1f, 5});          // floor
  g.AddBox({0, 1.5f, -3}, {0.1f, 1.5f, 2});        // wall, south of the doorway
  g.AddBox({0, 1.5f, 3}, {0.1f, 1.5f, 2});         // wall, north of the doorway
  g.AddBox({5, 0.1f, 2.5f}, {1.5f, 0.1f, 1.5f});   // dais
  g.AddBox({16, -0.1f, 0}, {2, 0.1f, 2});          // island
  return g;
}

// The house benchmark's 53 boxes: a 40 x 40 m floor, outer walls, 4 x 4 rooms with doorways.
inline NavGeometry HouseLayout() {
  NavGeometry g;
  g.AddBox({0, -0.1f, 0}, {20, 0.1f, 20});
  g.AddBox({-20, 1.5f, 0}, {0.1f, 1.5f, 20});
  g.AddBox({20, 1.5f, 0}, {0.1f, 1.5f, 20});
  g.AddBox({0, 1.5f, -20}, {20, 1.5f, 0.1f});
  g.AddBox({0, 1.5f, 20}, {20, 1.5f, 0.1f});
  for (float line : {-10.0f, 0.0f, 10.0f}) {
    for (int seg = 0; seg < 4; ++seg) {
      const float s0 = -20.0f + 10.0f * seg, a = s0 + 2, b = s0 + 8;
      g.AddBox({line, 1.5f, a}, {0.1f, 1.5f, 2});
      g.AddBox({line, 1.5f, b}, {0.1f, 1.5f, 2});
      g.AddBox({a, 1.5f, line}, {2, 1.5f, 0.1f});
      g.AddBox({b, 1.5f, line}, {2, 1.5f, 0.1f});
    }
  }
  return g;
}

inline Vec3 HouseRoomCentre(int room) { return {-15.0f + 10.0f * (room % 4), 0, -15.0f + 10.0f * (room / 4)}; }

inline NavMeshSettings SettingsFor(NavBakeMode mode) {
  NavMeshSettings s;
  s.mode = mode;
  return s;
}

inline std::unique_ptr<NavMesh> BakeOrFail(const NavGeometry& geometry, const NavMeshSettings& settings) {
  NavBakeResult result = NavMesh::Bake(geometry, settings);
  EXPECT_TRUE(result.mesh) << result.error;
  return std::move(result.mesh);
}

inline std::string ModeName(const testing::TestParamInfo<NavBakeMode>& info) {
  return info.param == NavBakeMode::SingleTile ? "SingleTile" : "TileCache";
}

inline float HorizontalDistance(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, 0, a.z - b.z}.Length(); }

}  // namespace wm::test
