#pragma once
// The house: a 40 m floor, outer walls and 4 x 4 rooms of 10 m with a doorway in every wall
// segment between two rooms, as 53 axis-aligned static boxes.
#include <array>

#include "platform/core/math.hpp"

namespace wm::house {

struct StaticBox {
  Vec3 centre;
  Vec3 halfExtents;
};

inline constexpr int kStaticBoxCount = 53;
inline constexpr int kRoomCount = 16;

// In their fixed order: floor, the four outer walls, then the interior pieces line by line.
std::array<StaticBox, kStaticBoxCount> StaticBoxes();
// Room r in [0, 16): column r mod 4, row r / 4; y = 0 (the floor's top).
Vec3 RoomCentre(int room);

}  // namespace wm::house
