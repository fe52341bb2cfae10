#pragma once
// The boss's two-room house (tests/enemy/boss_house.json) with the interactive pieces of
// world_house.json added: loose items of every kind, a locked door, an electric door with its
// box, a stone door, two locks, a glass cabinet, spawners of each kind and a sealed vault in
// the east room. Real GameUI, Player and Boss prefabs; sounds on the simulated device.
//
//   west room x in [-12, 0] (player, items along z = -7, doors along z = 8)
//   east room x in [0, 12]  (boss, the vault x 6.5..9.5, z 0..3)
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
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
#include "platform/scene/scene_manager.hpp"
#include "player/player_controller.hpp"
#include "save/save_record_source.hpp"
#include "support/record_source.hpp"
#include "support/test_world.hpp"
#include "world/items/item_base.hpp"

namespace world_test {

using wm::Vec3;

using wm::test::RecordSource;

inline wm::Json ReadJson(const std::string& relative) {
  std::ifstream in(std::string(WM_SOURCE_DIR) + "/" + relative);
  std::stringstream text;
  text << in.rdbuf();
  return wm::Json::parse(text.str());
}

class WorldHouse : public ::testing::Test {
 protected:
  WorldHouse() {
    wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Simulated);
    wm::Preferences::Install(&prefs);
  }
  ~WorldHouse() override {
    ISaveRecordSource::SetCurrent(nullptr);
    wm::Preferences::Install(nullptr);
    wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Auto);
    GameHooks::Reset();
  }

  // `edit` may change the scene document before it loads (a broken scene).
  void Load(Vec3 playerFeet = {-6, 0, -4}, Vec3 bossFeet = {10, 0, -6}, bool bossOn = false,
            const std::function<void(wm::Json&)>& edit = nullptr) {
    Prefs::SetInt(PlayerPrefsKey::Current_Game_Mode, 2);
    wm::Json doc = ReadJson("tests/enemy/boss_house.json");
    doc["name"] = "GamePlay";
    const wm::Json extra = ReadJson("tests/world/world_house.json");
    for (auto& o : extra["objects"]) doc["objects"].push_back(o);
    doc["objects"].push_back({{"prefab", "Prefabs/Player"}, {"name", "PLAYER"},
                              {"position", {playerFeet.x, playerFeet.y + 1.05f, playerFeet.z}}});
    doc["objects"].push_back({{"prefab", "Prefabs/Boss"}, {"name", "Boss"},
                              {"position", {bossFeet.x, bossFeet.y, bossFeet.z}}});
    if (edit) edit(doc);
    w->GetSystem<wm::SceneManager>().LoadSceneFromJson("GamePlay", doc.dump(), "world_house.json");
    player = w->FindObjectOfType<PlayerController>();
    gm = w->FindObjectOfType<GameManager>();
    boss = w->FindObjectOfType<EnemyBase>();
    ASSERT_TRUE(player && gm && boss);
    boss->SetEnabled(bossOn);
    w.Step(2);
  }

  wm::GameObject& Obj(const std::string& path) {
    wm::GameObject* o = w->ActiveScene()->Find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  template <typename T>
  T& On(const std::string& path) {
    T* c = Obj(path).GetComponent<T>();
    if (!c) throw std::runtime_error("no component on " + path);
    return *c;
  }
  wm::Transform& Hold() { return player->CameraMain()->GetGameObject().Child(0)->GetTransform(); }
  wm::Transform& DropPoint() { return player->GetGameObject().Child(2)->GetTransform(); }
  // What the player's use does with `target`'s IUse, without aiming.
  void UseOn(const std::string& path) {
    IUse* use = Obj(path).GetComponentInParent<IUse>();
    ASSERT_TRUE(use) << path;
    player->itemCarring = use->Use(player->itemCarring.Get(), &Hold(), &player->GetTransform());
  }
  // An item by its object's name, wherever it is (carried items hang from the hold point).
  ItemBase& Item(const std::string& name) {
    for (ItemBase* item : w->FindObjectsOfType<ItemBase>(true))
      if (item->GetGameObject().Name() == name) return *item;
    throw std::runtime_error("no item " + name);
  }
  bool Shown(const std::string& button) { return Obj("GameUI/GamePanel/" + button).ActiveInHierarchy(); }
  int Sounding(const std::string& clip) {
    int n = 0;
    if (AudioManager* m = AudioManager::Instance())
      for (auto& ref : m->oneshotSources)
        if (wm::AudioSource* s = ref.Get(); s && s->isPlaying() && s->ClipName() == clip) ++n;
    return n;
  }

  wm::PreferenceStore prefs{""};
  wm::test::TestWorld w;
  PlayerController* player = nullptr;
  GameManager* gm = nullptr;
  EnemyBase* boss = nullptr;
};

}  // namespace world_test
