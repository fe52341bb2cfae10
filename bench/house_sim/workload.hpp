#pragma once
// What the house sim does, independent of the engine running it: timing, layers, sizes, the
// set-up draws, the player's circle and the agents' corner walk. Both implementations take
// every number from here, so they cannot drift apart.
#include <cstdint>
#include <span>
#include <vector>

#include "lcg.hpp"
#include "platform/core/math.hpp"

namespace wm::house {

inline constexpr float kDt = 1.0f / 90.0f;
inline constexpr int kDefaultFrames = 5400;  // one simulated minute
inline constexpr float kGravity = 9.81f;

// Collision layers (bit i of a mask is layer i).
inline constexpr int kWorldLayer = 0;
inline constexpr int kAgentLayer = 1;
inline constexpr int kBoxLayer = 2;
inline constexpr int kPlayerLayer = 3;
constexpr uint32_t Bit(int layer) { return uint32_t{1} << layer; }
inline constexpr uint32_t kRayLayers = Bit(kWorldLayer) | Bit(kBoxLayer) | Bit(kAgentLayer);
inline constexpr uint32_t kOverlapLayers = Bit(kBoxLayer) | Bit(kAgentLayer) | Bit(kPlayerLayer);
inline constexpr uint32_t kPlayerBlockers = Bit(kWorldLayer) | Bit(kBoxLayer) | Bit(kAgentLayer);

// Agents.
inline constexpr float kAgentRadius = 0.4f;
inline constexpr float kAgentHeight = 2.0f;
inline constexpr float kAgentBodyY = 1.0f;  // capsule centre; the floor is flat
inline constexpr float kAgentSpeed = 2.0f;
inline constexpr Vec3 kSnapHalfExtents{1.0f, 2.0f, 1.0f};  // path ends and starts snap within this box

// Boxes.
inline constexpr float kBoxHalf = 0.15f;
inline constexpr float kBoxMass = 1.0f;
inline constexpr float kBoxFriction = 1.0f;
inline constexpr float kBoxDamping = 0.1f;  // linear and angular
inline constexpr float kFallenBelowY = -0.5f;

// Player, ray and overlap.
inline constexpr float kPlayerRadius = 0.4f;
inline constexpr float kPlayerHeight = 1.8f;
inline constexpr float kPlayerSkin = 0.02f;
inline constexpr Vec3 kPlayerStart{-1.0f, 0.91f, -5.0f};
inline constexpr Vec3 kCircleCentre{-5.0f, 0.0f, -5.0f};
inline constexpr float kCircleRadius = 4.0f;
inline constexpr int kMaxSlides = 4;
inline constexpr float kFloorMaxAngle = 45.0f;  // degrees
inline constexpr float kHeadOffset = 0.7f;
inline constexpr float kRayLength = 3.0f;
inline constexpr float kOverlapRadius = 10.0f;
inline constexpr int kOverlapLimit = 4096;

// Path buffers of both implementations (the engine's defaults).
inline constexpr int kMaxSearchNodes = 2048;
inline constexpr int kMaxPathPolygons = 512;
inline constexpr int kMaxPathCorners = 256;

struct AgentStart {
  Lcg rng;     // the agent's stream after its set-up draws
  Vec3 wish;   // start point before snapping to the mesh
  int target;  // first target room
};
// Agent i's set-up draws: start room, x and z offsets, then the first target room.
AgentStart DrawAgentStart(int agent);
// Centres of the dynamic boxes, drawn from their shared stream.
std::vector<Vec3> DrawBoxCentres(int count);

// Where the player should be on its circle in frame k.
struct PlayerTrack {
  Vec3 tangent;    // unit, horizontal
  Vec3 reference;  // point on the circle
};
PlayerTrack PlayerTrackAt(int frame);
// The velocity handed to move-and-slide: 3 m/s along the tangent, pulled back toward the
// circle, plus one step of gravity on the vertical part of the last velocity.
Vec3 PlayerWishVelocity(Vec3 lastVelocity, Vec3 position, const PlayerTrack& track);

// Walks `position` along the corners from `nextCorner` on, spending up to `budget` metres.
// True when the last corner was reached (or there are none): the caller counts an arrival and
// re-paths, and the agent does not move further this frame.
bool AdvanceWalker(Vec3& position, int& nextCorner, std::span<const Vec3> corners, float budget);

}  // namespace wm::house
