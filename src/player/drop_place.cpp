/*
 * Finds a resting place for a dropped item by testing the wanted point, then points turned round
 * the body at the same distance. Each candidate needs both a clear ray from the body and a clear
 * sphere at its end.
 */
#include "player/drop_place.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/physics/components/box_collider.hpp"
#include "platform/physics/components/physics.hpp"

namespace {

constexpr float kMinRoom = 0.08f, kMaxRoom = 0.35f;  // metres
constexpr int kTurns = 8;                            // candidate directions round the body

// Triggers, and colliders on or under the body or the item, don't block a drop.
bool Ignored(const wm::Collider& c, const wm::GameObject& body, const wm::GameObject& item) {
  const wm::GameObject& o = c.GetGameObject();
  return c.isTrigger || &o == &body || o.IsDescendantOf(body) || &o == &item || o.IsDescendantOf(item);
}

bool Clear(const wm::GameObject& body, const wm::GameObject& item, wm::Vec3 from, wm::Vec3 to, float room) {
  const wm::Vec3 way = to - from;
  const float length = way.Length();
  // A way this short gives no usable direction for a ray, so the sphere alone decides.
  if (length > 1e-4f) {
    std::array<wm::Physics::RaycastHit, 16> hits;
    // Reaches `room` past the place, so a wall just behind it also counts.
    const int n = wm::Physics::RaycastAll(from, way, length + room, wm::kAllLayers, hits);
    for (int i = 0; i < n; ++i)
      if (hits[i].collider && !Ignored(*hits[i].collider, body, item)) return false;
  }
  static thread_local std::vector<wm::Collider*> near;
  wm::Physics::OverlapSphere(to, room, wm::kAllLayers, near);
  return std::all_of(near.begin(), near.end(), [&](wm::Collider* c) { return !c || Ignored(*c, body, item); });
}

}  // namespace

float DropRoom(const wm::GameObject& item) {
  float half = kMinRoom;
  for (const wm::BoxCollider* box : item.GetComponentsInChildren<wm::BoxCollider>(true)) {
    const wm::Vec3 k = box->GetTransform().LossyScale();
    // Absolute values keep a mirrored (negative) scale from giving a negative size. A side of 0.4
    // gives 0.2; a side of 2 gives 1, capped to 0.35 below.
    half = std::max({half, std::fabs(box->size.x * k.x) / 2, std::fabs(box->size.y * k.y) / 2, std::fabs(box->size.z * k.z) / 2});
  }
  return std::min(half, kMaxRoom);
}

wm::Vec3 DropPlace(const wm::GameObject& body, const wm::GameObject& item, wm::Vec3 from, wm::Vec3 wanted, float room) {
  if (Clear(body, item, from, wanted, room)) return wanted;
  const wm::Vec3 ahead = wanted - from;
  for (int step = 1; step <= kTurns / 2; ++step)
    for (int side : {1, -1}) {
      // Turning about the y axis keeps height and reach: 45, -45, 90, -90 degrees and so on to
      // 180.
      const wm::Vec3 turned = wm::Quat::Euler(0, side * step * 360.0f / kTurns, 0) * ahead;
      if (Clear(body, item, from, from + turned, room)) return from + turned;
      if (step == kTurns / 2) break;  // straight behind: one candidate
    }
  return from;
}
