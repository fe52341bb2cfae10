#pragma once
// Where the house is looked at from: each room seen from a corner or its door, looking at what it
// holds. The room screenshots and the window frame bench stand the player at these.
#include "platform/core/math.hpp"

namespace qa {

struct RoomView {
  const char* room;
  wm::Vec3 eye;  // the player's body centre
  float yaw, pitch;
};

inline constexpr RoomView kRoomViews[] = {
    {"Hall", {-12, 1.56f, 1.5f}, 80, 5},          {"HallStoneDoor", {5.5f, 1.56f, 5.5f}, 0, 10},
    {"LivingRoom", {-4.5f, 1.56f, 6}, 290, 5},   {"Kitchen", {10, 1.56f, 0}, 30, 10},
    {"Corridor", {-12, 1.56f, -2}, 90, 5},        {"Bathroom", {-2, 1.56f, -4}, 225, 10},
    {"MasterBedroom", {-6, 1.56f, -4}, 235, 10},  {"LilysRoom", {1, 1.56f, -4}, 150, 10},
    {"Study", {2.5f, 1.56f, 6}, 315, 0},          {"UtilityRoom", {15, 1.56f, 0}, 60, 10},
    {"Garage", {20, 1.56f, 6}, 290, 15},          {"RitualRoom", {5.5f, 2.08f, 11.8f}, 0, 10},
    {"BackCorridor", {7.5f, 1.56f, -2}, 90, 5},   {"LivingRoomDoorways", {-6.5f, 1.56f, 1.5f}, 0, 5},
};

}  // namespace qa
