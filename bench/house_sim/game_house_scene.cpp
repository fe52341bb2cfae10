/*
 * Turns the house layout into scene JSON: GameHouseObjects builds the root objects from
 * StaticBoxes and RoomCentre, and GameHouseScene wraps an object list with a name and navigation
 * settings and returns it as text. Callers can add objects to the list between the two calls.
 */
#include "game_house_scene.hpp"

#include <algorithm>

#include "house_layout.hpp"
#include "workload.hpp"

namespace wm::house {
namespace {

constexpr float kPlayerPivotHeight = 1.05f;  // the prefab's pivot above its feet

}  // namespace

nlohmann::json SceneVec(Vec3 v) { return {v.x, v.y, v.z}; }

nlohmann::json GameHouseObjects(const std::string& waypointTag) {
  using nlohmann::json;
  json house = json::array();
  int n = 0;
  // A collider's size is the full extent, twice the half extent: the floor's (20, 0.1, 20) becomes
  // (40, 0.2, 40). Names run from Box0 to Box52 in StaticBoxes order.
  for (const StaticBox& box : StaticBoxes())
    house.push_back({{"name", "Box" + std::to_string(n++)},
                     {"position", SceneVec(box.centre)},
                     {"components",
                      {{{"type", "BoxCollider"}, {"size", SceneVec(box.halfExtents * 2.0f)}, {"navigationStatic", true}}}}});
  json waypoints = json::array();
  for (int r = 0; r < kRoomCount; ++r)
    waypoints.push_back({{"name", "Waypoint" + std::to_string(r)}, {"tag", waypointTag}, {"position", SceneVec(RoomCentre(r))}});

  json objects = json::array();
  objects.push_back({{"name", "AudioManager"}, {"components", {{{"type", "AudioManager"}}}}});
  objects.push_back({{"name", "House"}, {"children", house}});
  objects.push_back({{"name", "Waypoints"}, {"children", waypoints}});
  // The floor's top is at y = 0, so the feet stand there and the prefab is placed by its pivot at
  // y = 1.05.
  const Vec3 playerFeet{kPlayerStart.x, 0, kPlayerStart.z};
  objects.push_back({{"prefab", "Prefabs/Player"},
                     {"name", "PLAYER"},
                     {"position", SceneVec(playerFeet + Vec3{0, kPlayerPivotHeight, 0})}});
  return objects;
}

std::string GameHouseScene(const std::string& name, const nlohmann::json& objects) {
  nlohmann::json scene = {{"name", name},
                          {"settings",
                           {{"navigation",
                             {{"agentRadius", kAgentRadius},
                              {"agentHeight", kAgentHeight},
                              {"agentMaxClimb", 0.4},
                              {"agentMaxSlope", 45},
                              {"cellSize", 0.1},
                              {"cellHeight", 0.1}}}}},
                          {"objects", objects}};
  return scene.dump();
}

double Median(std::vector<double> values) {
  // Sorts its own copy, so the caller's order is kept.
  std::sort(values.begin(), values.end());
  // For 4, 1, 3, 2 the sorted index 2 gives 3.
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace wm::house
