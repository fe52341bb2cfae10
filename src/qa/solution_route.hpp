#pragma once
// Route finding for the house's scripted players, on the navigation mesh: where to stand to
// use something, how to head along a path, and whether a view reaches its target. Nothing
// here knows the layout: targets are scene objects, places come from the mesh.
#include <optional>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/nav/nav_path.hpp"

class PlayerController;

namespace solution {

// Where the player's feet are: its body centre stands a metre above them.
wm::Vec3 FeetOf(const PlayerController& p);

// The point a target is aimed at: the centre of its first collider (or its position).
wm::Vec3 AimPoint(const wm::GameObject& target);

// Whether the view from `eye` reaches `target` first (its own colliders or its children's),
// within `reach` metres; colliders of `ignore` (the viewer's body) do not block.
bool Sees(wm::Vec3 eye, const wm::GameObject& target, float reach, const wm::GameObject* ignore);

struct StandPoint {
  wm::Vec3 feet;       // on the mesh
  float pathLength;    // from where the route starts
};

// The nearest place on the mesh, reachable from `from` (feet), from which an eye `eyeHeight`
// above the feet sees `target` within `reach`, looking no more than `maxPitch` degrees up or
// down. None when there is no such place.
std::optional<StandPoint> FindStandPoint(wm::Vec3 from, const wm::GameObject& target, float eyeHeight, float reach,
                                         float maxPitch, const wm::GameObject* ignore);

// A complete path from `from` to `to`, or none.
std::optional<wm::NavPath> Route(wm::Vec3 from, wm::Vec3 to);

// The horizontal direction toward the first corner of `path` farther than `lookAhead` from
// `at`; zero once `at` is within `arrive` of the path's end.
wm::Vec3 Heading(const wm::NavPath& path, wm::Vec3 at, float lookAhead = 0.35f, float arrive = 0.2f);

// Yaw and pitch (degrees; pitch up positive) that look from `eye` at `point`.
wm::Vec2 LookAngles(wm::Vec3 eye, wm::Vec3 point);

}  // namespace solution
