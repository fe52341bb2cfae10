#pragma once
// The older enemies' patrol points: every object tagged "Wapoints" (their spelling, not the
// boss's "Waypoints"), and a uniformly drawn index among them.
#include <vector>

#include "platform/core/engine.hpp"

std::vector<wm::Ref<wm::GameObject>> FindWapoints(wm::World& world);

// A random index in [0, count); 0 when there are none.
int32_t RandomWapoint(const std::vector<wm::Ref<wm::GameObject>>& waypoints);

// The waypoint at `index`, or null (out of range or destroyed).
wm::GameObject* WapointAt(const std::vector<wm::Ref<wm::GameObject>>& waypoints, int32_t index);
