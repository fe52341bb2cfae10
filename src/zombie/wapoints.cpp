/*
 * Collects the tagged waypoints and draws and resolves indices into that list.
 */
#include "zombie/wapoints.hpp"

std::vector<wm::Ref<wm::GameObject>> FindWapoints(wm::World& world) {
  std::vector<wm::Ref<wm::GameObject>> found;
  for (wm::GameObject* o : world.FindGameObjectsWithTag("Wapoints")) found.emplace_back(o);
  return found;
}

int32_t RandomWapoint(const std::vector<wm::Ref<wm::GameObject>>& waypoints) {
  return wm::Random::Range(0, static_cast<int>(waypoints.size()));
}

wm::GameObject* WapointAt(const std::vector<wm::Ref<wm::GameObject>>& waypoints, int32_t index) {
  // The bounds test comes first, so the index 0 drawn for an empty list resolves to null.
  return index >= 0 && index < static_cast<int32_t>(waypoints.size()) ? waypoints[index].Get() : nullptr;
}
