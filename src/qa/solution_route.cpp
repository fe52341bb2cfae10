#include "qa/solution_route.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/nav/components/navigation.hpp"
#include "platform/physics/components/collider.hpp"
#include "platform/physics/components/physics.hpp"
#include "player/player_controller.hpp"

namespace solution {

wm::Vec3 FeetOf(const PlayerController& p) { return p.GetTransform().Position() - wm::Vec3{0, 1, 0}; }
namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
// Where stand points are looked for around a target: rings of these radii, this many a ring.
constexpr float kRings[] = {0.8f, 1.1f, 1.4f, 1.7f, 2.0f};
constexpr int kDirections = 16;
// How far above or below a ring point the mesh may lie (floors, steps, platforms).
constexpr float kSnapHeight = 1.6f;

float Flat(wm::Vec3 a, wm::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

wm::Vec3 AimPoint(const wm::GameObject& target) {
  for (const wm::GameObject* o = &target; o; o = o->Child(0)) {
    if (const wm::Collider* c = o->GetComponent<wm::Collider>(); c && !c->isTrigger)
      return o->GetTransform().TransformPoint(c->center);
    if (o->ChildCount() == 0) break;
  }
  return target.GetTransform().Position();
}

bool Sees(wm::Vec3 eye, const wm::GameObject& target, float reach, const wm::GameObject* ignore) {
  const wm::Vec3 to = AimPoint(target) - eye;
  const float distance = to.Length();
  if (distance > reach || distance < 1e-3f) return false;
  std::array<wm::Physics::RaycastHit, 8> hits;
  const int n = wm::Physics::RaycastAll(eye, to * (1 / distance), reach, wm::kAllLayers, hits);
  for (int i = 0; i < n; ++i) {
    const wm::GameObject& o = hits[i].collider->GetGameObject();
    if (ignore && (&o == ignore || o.IsDescendantOf(*ignore))) continue;
    return &o == &target || o.IsDescendantOf(target);
  }
  return false;
}

std::optional<wm::NavPath> Route(wm::Vec3 from, wm::Vec3 to) {
  wm::NavPath path;
  if (wm::Navigation::CalculatePath(from, to, path) && path.IsComplete()) return path;
  // A door that swung open over where the walker stands cuts that spot out of the mesh:
  // start from the nearest edge of the mesh instead.
  wm::NavHit edge;
  if (wm::Navigation::FindClosestEdge(from, 1.5f, edge) && wm::Navigation::CalculatePath(edge.position, to, path) &&
      path.IsComplete())
    return path;
  return std::nullopt;
}

std::optional<StandPoint> FindStandPoint(wm::Vec3 from, const wm::GameObject& target, float eyeHeight, float reach,
                                         float maxPitch, const wm::GameObject* ignore) {
  const wm::Vec3 aim = AimPoint(target);
  std::optional<StandPoint> best;
  int counts[4] = {0, 0, 0, 0};
  for (float r : kRings) {
    for (int i = 0; i < kDirections; ++i) {
      const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kDirections;
      const wm::Vec3 guess{aim.x + r * std::sin(a), aim.y - eyeHeight * 0.5f, aim.z + r * std::cos(a)};
      wm::NavHit hit;
      if (!wm::Navigation::SamplePosition(guess, kSnapHeight, hit)) continue;
      ++counts[0];
      if (Flat(hit.position, guess) > 0.25f) continue;  // snapped somewhere else
      ++counts[1];
      const wm::Vec3 eye = hit.position + wm::Vec3{0, eyeHeight, 0};
      if (std::fabs(LookAngles(eye, aim).y) > maxPitch || !Sees(eye, target, reach, ignore)) continue;
      ++counts[2];
      auto path = Route(from, hit.position);
      if (!path) continue;
      ++counts[3];
      const float length = path->Length();
      if (!best || length < best->pathLength) best = StandPoint{hit.position, length};
    }
    if (best) return best;  // the nearest ring that works
  }
  if (std::getenv("WM_WALK_DEBUG"))
    wm::Log::Info("stand points for {} at {:.2f} {:.2f} {:.2f}: {} sampled, {} near, {} seeing, {} routed", target.Name(), aim.x, aim.y, aim.z,
                  counts[0], counts[1], counts[2], counts[3]);
  return best;
}

wm::Vec3 Heading(const wm::NavPath& path, wm::Vec3 at, float lookAhead, float arrive) {
  const std::vector<wm::Vec3>& c = path.corners;
  if (c.empty()) return {};
  if (Flat(c.back(), at) < arrive) return {};
  // From the leg the walker is on: corners already passed (the path's start among them, once
  // the walker has left it) lie behind and are never headed for again.
  size_t next = 0;
  float nearest = 1e9f;
  for (size_t i = 0; i + 1 < c.size(); ++i) {
    const wm::Vec3 ab{c[i + 1].x - c[i].x, 0, c[i + 1].z - c[i].z};
    const float len2 = ab.SqrLength();
    const float t = len2 > 0 ? std::clamp(((at.x - c[i].x) * ab.x + (at.z - c[i].z) * ab.z) / len2, 0.0f, 1.0f) : 0;
    const wm::Vec3 onLeg{c[i].x + ab.x * t, at.y, c[i].z + ab.z * t};
    if (const float d = Flat(onLeg, at); d < nearest - 1e-4f) {
      nearest = d;
      next = i + 1;
    }
  }
  for (size_t i = next; i < c.size(); ++i) {
    if (Flat(c[i], at) < lookAhead) continue;
    wm::Vec3 d{c[i].x - at.x, 0, c[i].z - at.z};
    return d * (1 / d.Length());
  }
  const wm::Vec3& end = c.back();
  wm::Vec3 d{end.x - at.x, 0, end.z - at.z};
  const float l = d.Length();
  return l > 1e-4f ? d * (1 / l) : wm::Vec3{};
}

wm::Vec2 LookAngles(wm::Vec3 eye, wm::Vec3 point) {
  const wm::Vec3 d = point - eye;
  return {std::atan2(d.x, d.z) * kRadToDeg, std::atan2(d.y, std::hypot(d.x, d.z)) * kRadToDeg};
}

}  // namespace solution
