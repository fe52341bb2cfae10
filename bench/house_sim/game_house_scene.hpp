#pragma once
// The bench house as a game scene: its static boxes as navigation-static colliders, a
// waypoint in every room, the Player prefab at the house sim's start and the audio
// manager; the enemies' own runs add their prefabs and markers.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/math.hpp"

namespace wm::house {

nlohmann::json SceneVec(Vec3 v);

// The scene's root objects; the waypoints carry `waypointTag`.
nlohmann::json GameHouseObjects(const std::string& waypointTag);

// The whole scene text, named `name`, with the house sim's navigation settings.
std::string GameHouseScene(const std::string& name, const nlohmann::json& objects);

// The middle value (the upper one of an even count); 0 for none.
double Median(std::vector<double> values);

}  // namespace wm::house
