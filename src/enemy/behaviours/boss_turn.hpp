#pragma once
// Turning the boss about its vertical axis toward a point, a little each frame.
//
// A turn writes the boss's transform, and any write re-places a NavMeshAgent on the same
// object, dropping its path and its speed: behaviours turn first and set the destination
// after, and the boss's agent accelerates to full speed within a frame.
#include "platform/core/transform.hpp"

enum class TurnBlend { Linear, Spherical };

// Moves the rotation toward looking horizontally at `point` by `t` (clamped to 1) of the way.
// False, without turning, when the point lies straight above or below.
bool TurnToward(wm::Transform& body, wm::Vec3 point, float t, TurnBlend blend);

// Normalised linear blend of two rotations along the shorter arc.
wm::Quat LerpRotation(wm::Quat a, wm::Quat b, float t);
