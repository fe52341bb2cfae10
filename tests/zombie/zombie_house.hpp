#pragma once
// An open hall (zombie_house.json: 40 × 20 m, a 6 m screen at z = 6 for x in [-3, 3], a
// closet at (-15, -8), waypoints tagged "Wapoints" at (-12, -6) and (12, -6), the noise
// relay) with the real GameUI and Player prefabs, the sound table on the simulated device
// and preferences in memory. Enemies are added as prefabs or as objects written in JSON.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/game_hooks.hpp"
#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/io/json.hpp"
#include "platform/io/preferences.hpp"
#include "platform/scene/scene_manager.hpp"
#include "player/player_controller.hpp"
#include "support/test_world.hpp"
#include "world/props/environment_sound.hpp"

namespace zombie_test {

using wm::Vec3;

class ZombieHouse : public ::testing::Test {
 protected:
  ZombieHouse() {
    wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Simulated);
    wm::Preferences::Install(&prefs);
  }
  ~ZombieHouse() override {
    wm::Preferences::Install(nullptr);
    wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Auto);
    GameHooks::Reset();
  }

  // Loads the hall with the player's feet at `playerFeet` and the given extra objects.
  void Load(Vec3 playerFeet, const wm::Json& extra) {
    std::ifstream in(std::string(WM_SOURCE_DIR) + "/tests/zombie/zombie_house.json");
    std::stringstream text;
    text << in.rdbuf();
    wm::Json doc = wm::Json::parse(text.str());
    doc["name"] = "ZombieHouse";
    doc["objects"].push_back({{"prefab", "Prefabs/UI/GameUI"}, {"name", "GameUI"}});
    doc["objects"].push_back({{"prefab", "Prefabs/Player"},
                              {"name", "PLAYER"},
                              {"position", {playerFeet.x, playerFeet.y + kPlayerPivotHeight, playerFeet.z}}});
    for (const auto& o : extra) doc["objects"].push_back(o);
    w->GetSystem<wm::SceneManager>().LoadSceneFromJson("ZombieHouse", doc.dump(), "zombie_house.json");
    player = w->FindObjectOfType<PlayerController>();
    relay = w->FindObjectOfType<EnvironmentSound>();
    ASSERT_TRUE(player && relay);
  }

  static wm::Json Prefab(const char* prefab, Vec3 feet, float yaw, wm::Json overrides = wm::Json::object()) {
    wm::Json o = {{"prefab", prefab}, {"position", {feet.x, feet.y, feet.z}}, {"rotation", {0, yaw, 0}}};
    if (!overrides.empty()) o["overrides"] = overrides;
    return o;
  }

  void PlacePlayer(Vec3 feet) { player->GetTransform().SetPosition(feet + Vec3{0, kPlayerPivotHeight, 0}); }
  wm::GameObject& TargetMarker() { return *w->FindWithTag("TargetPlayer", true); }

  static constexpr float kPlayerPivotHeight = 1.05f;

  wm::PreferenceStore prefs{""};
  wm::test::TestWorld w;
  PlayerController* player = nullptr;
  EnvironmentSound* relay = nullptr;
};

}  // namespace zombie_test
