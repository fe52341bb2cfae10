/*
 * Produces the sim's inputs and movement rules as plain functions of their arguments. Random draws
 * come from generators seeded with fixed numbers, so equal arguments repeat the same workload, and
 * the order of the draws is part of it.
 */
#include "workload.hpp"

#include <cmath>

#include "house_layout.hpp"

namespace wm::house {

AgentStart DrawAgentStart(int agent) {
  // Seeding by agent number keeps an agent's draws the same however many agents run.
  Lcg rng(1000u + 7919u * static_cast<uint32_t>(agent));
  const int room = rng.Room();
  const double ox = -3.0 + 6.0 * rng.Next();
  const double oz = -3.0 + 6.0 * rng.Next();
  const Vec3 wish = RoomCentre(room) + Vec3{static_cast<float>(ox), 0.0f, static_cast<float>(oz)};
  const int target = rng.OtherRoom(room);
  return {rng, wish, target};
}

std::vector<Vec3> DrawBoxCentres(int count) {
  Lcg rng(424242u);
  std::vector<Vec3> centres;
  centres.reserve(count);
  for (int i = 0; i < count; ++i) {
    // Room, x, z, then y: swapping these draws would move the boxes.
    const int room = rng.Room();
    const double x = -4.4 + 8.8 * rng.Next();
    const double z = -4.4 + 8.8 * rng.Next();
    const double y = 1.0 + 2.0 * rng.Next();
    centres.push_back(RoomCentre(room) +
                      Vec3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
  }
  return centres;
}

PlayerTrack PlayerTrackAt(int frame) {
  // 0.75 rad/s is 3 m/s over the 4 m radius. Frame 0 gives the point (-1, 0, -5), directly below
  // the player's start.
  const double theta = 0.75 * (frame * (1.0 / 90.0));
  const float c = static_cast<float>(std::cos(theta)), s = static_cast<float>(std::sin(theta));
  return {{-s, 0.0f, c}, kCircleCentre + Vec3{c, 0.0f, s} * kCircleRadius};
}

Vec3 PlayerWishVelocity(Vec3 lastVelocity, Vec3 position, const PlayerTrack& track) {
  const Vec3 pull = track.reference - position;
  return {3.0f * track.tangent.x + 2.0f * pull.x, lastVelocity.y - kGravity * kDt,
          3.0f * track.tangent.z + 2.0f * pull.z};
}

bool AdvanceWalker(Vec3& position, int& nextCorner, std::span<const Vec3> corners, float budget) {
  while (nextCorner < static_cast<int>(corners.size())) {
    const Vec3 corner = corners[nextCorner];
    const float distance = Distance(position, corner);
    if (distance > budget) {
      // Covers the fraction the budget allows: 1.5 of 3 metres moves halfway. With a budget of
      // zero or more, distance is above zero here.
      position += (corner - position) * (budget / distance);
      return false;
    }
    position = corner;
    budget -= distance;
    ++nextCorner;
  }
  return true;
}

}  // namespace wm::house
