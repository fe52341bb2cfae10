#pragma once
// A two-room house (boss_house.json: a doorway with the real Door prefab, a pillar, a bed,
// a waypoint and a spawn point in each room, the game-over cutscene) with the real GameUI,
// Player and Boss prefabs, the sound table on the simulated device, preferences in memory.
//
//   west room x in [-12, 0]        | east room x in [0, 12]
//   WaypointWest (-8, -4)          | WaypointEast (8, 4)
//   SpawnWest (-10, -5)            | SpawnEast (10, 5)
//   Pillar (-6, 3), 1 m square     | Bed (9, -5), mattress 0.9..1.2 m, z -6.1..-3.9
//   the door leaf spans z in [-0.65, 0.65] at x = 0, hinged at z = -0.65
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "audio/audio_manager.hpp"
#include "core/game_hooks.hpp"
#include "core/game_manager.hpp"
#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "enemy/enemy_base.hpp"
#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/io/json.hpp"
#include "platform/io/preferences.hpp"
#include "platform/io/resources.hpp"
#include "platform/scene/scene_manager.hpp"
#include "player/health_manager.hpp"
#include "player/player_controller.hpp"
#include "save/save_record_source.hpp"
#include "platform/services/term_table.hpp"
#include "support/record_source.hpp"
#include "support/test_world.hpp"
#include "world/doors/door_controller.hpp"

namespace boss_test {

using wm::Vec3;

using wm::test::RecordSource;

class BossHouse : public ::testing::Test {
 protected:
  BossHouse() {
    wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Simulated);
    wm::Preferences::Install(&prefs);
  }
  ~BossHouse() override {
    ISaveRecordSource::SetCurrent(nullptr);
    wm::Preferences::Install(nullptr);
    wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Auto);
    GameHooks::Reset();
  }

  // Loads the house in `mode` with the boss standing at `bossFeet` turned by `bossYaw` and
  // the player at `playerFeet` turned by `playerYaw`; nothing has run a frame yet.
  void Load(Vec3 bossFeet, float bossYaw, Vec3 playerFeet, int mode = 2, float playerYaw = 0) {
    Prefs::SetInt(PlayerPrefsKey::Current_Game_Mode, mode);
    std::ifstream in(std::string(WM_SOURCE_DIR) + "/tests/enemy/boss_house.json");
    std::stringstream text;
    text << in.rdbuf();
    wm::Json doc = wm::Json::parse(text.str());
    doc["name"] = "GamePlay";
    doc["objects"].push_back({{"prefab", "Prefabs/Player"},
                              {"name", "PLAYER"},
                              {"position", {playerFeet.x, playerFeet.y + kPlayerPivotHeight, playerFeet.z}},
                              {"rotation", {0, playerYaw, 0}}});
    doc["objects"].push_back({{"prefab", "Prefabs/Boss"},
                              {"name", "Boss"},
                              {"position", {bossFeet.x, bossFeet.y, bossFeet.z}},
                              {"rotation", {0, bossYaw, 0}}});
    w->GetSystem<wm::SceneManager>().LoadSceneFromJson("GamePlay", doc.dump(), "boss_house.json");
    boss = w->FindObjectOfType<EnemyBase>();
    player = w->FindObjectOfType<PlayerController>();
    health = w->FindObjectOfType<HealthManager>();
    gm = w->FindObjectOfType<GameManager>();
    door = w->FindObjectOfType<DoorController>();
    ASSERT_TRUE(boss && player && health && gm && door);
  }

  wm::GameObject& Obj(const std::string& path) {
    wm::GameObject* o = w->ActiveScene()->Find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  Vec3 BossFeet() { return boss->GetTransform().Position(); }
  // Puts the player's feet at `feet` (the capsule follows at the next physics step).
  void PlacePlayer(Vec3 feet) { player->GetTransform().SetPosition(feet + Vec3{0, kPlayerPivotHeight, 0}); }
  void PlaceBoss(Vec3 feet) { boss->GetTransform().SetPosition(feet); }

  // Sources of the one-shot pool now sounding `clip`.
  int Sounding(const std::string& clip) {
    int n = 0;
    if (AudioManager* m = AudioManager::Instance())
      for (auto& ref : m->oneshotSources)
        if (wm::AudioSource* s = ref.Get(); s && s->isPlaying() && s->ClipName() == clip) ++n;
    return n;
  }

  static constexpr float kPlayerPivotHeight = 1.05f;

  wm::PreferenceStore prefs{""};
  wm::test::TestWorld w;
  EnemyBase* boss = nullptr;
  PlayerController* player = nullptr;
  HealthManager* health = nullptr;
  GameManager* gm = nullptr;
  DoorController* door = nullptr;
};

}  // namespace boss_test
