#pragma once
// The test house (test_house.json: two rooms joined by a doorway, a bed, a low wall gap,
// tagged things to aim at) with the real GameUI and Player prefabs, preferences in memory.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_manager.hpp"
#include "platform/io/json.hpp"
#include "platform/io/preferences.hpp"
#include "platform/io/resources.hpp"
#include "platform/physics/components/character_controller.hpp"
#include "platform/scene/scene_manager.hpp"
#include "player/health_manager.hpp"
#include "player/player_controller.hpp"
#include "player/wall_break.hpp"
#include "save/save_record_source.hpp"
#include "platform/services/term_table.hpp"
#include "support/record_source.hpp"
#include "support/test_world.hpp"
#include "world/items/i_drop.hpp"
#include "world/items/i_use.hpp"

namespace player_test {

using wm::Vec2;
using wm::Vec3;

// A stand-in for an item: picked up by Use, let go by Drop; writes down both.
class TestItem : public wm::Component, public IUse, public IDrop {
  WM_COMPONENT(TestItem, wm::Component)
 public:
  wm::GameObject* Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition, wm::Transform* charactorPos) override {
    calls.push_back("use " + std::string(itemCarring ? itemCarring->Name() : "none") + " " +
                    (holdItemPosition ? holdItemPosition->GetGameObject().Name() : "none") + " " +
                    (charactorPos ? charactorPos->GetGameObject().Name() : "none"));
    return &GetGameObject();
  }
  void Drop(wm::Transform* dropItemPoint) override {
    calls.push_back("drop " + (dropItemPoint ? dropItemPoint->GetGameObject().Name() : std::string("none")));
  }
  std::vector<std::string> calls;
};

using wm::test::RecordSource;

class PlayerScene : public ::testing::Test {
 protected:
  ~PlayerScene() override {
    wm::Preferences::Install(nullptr);
    ISaveRecordSource::SetCurrent(nullptr);
  }

  // Loads the house with the player standing at `feet` (floor level) turned by `yaw`, and
  // steps one frame so it settles onto the floor.
  void Load(Vec3 feet = {-5, 0, 0}, float yaw = 0) {
    std::ifstream in(std::string(WM_SOURCE_DIR) + "/tests/player/test_house.json");
    std::stringstream text;
    text << in.rdbuf();
    wm::Json doc = wm::Json::parse(text.str());
    doc["name"] = "GamePlay";
    doc["objects"].push_back({{"prefab", "Prefabs/UI/GameUI"}, {"name", "GameUI"}});
    doc["objects"].push_back({{"prefab", "Prefabs/Player"},
                              {"name", "PLAYER"},
                              {"position", {feet.x, feet.y + 1.05f, feet.z}},
                              {"rotation", {0, yaw, 0}}});
    w->GetSystem<wm::SceneManager>().LoadSceneFromJson("GamePlay", doc.dump(), "test_house.json");
    player = w->FindObjectOfType<PlayerController>();
    health = w->FindObjectOfType<HealthManager>();
    gm = w->FindObjectOfType<GameManager>();
    ASSERT_TRUE(player && health && gm);
    w.Step(2);
  }

  wm::GameObject& Obj(const std::string& path) {
    wm::GameObject* o = w->ActiveScene()->Find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  bool Shown(const std::string& button) { return Obj("GameUI/GamePanel/" + button).ActiveInHierarchy(); }
  bool Click(const std::string& path) { return Obj(path).GetComponent<wm::Button>()->Click(); }
  bool ClickGame(const std::string& button) { return Click("GameUI/GamePanel/" + button); }
  std::string Text(const std::string& path) { return Obj(path).GetComponent<wm::Label>()->text; }

  // Holds the joystick for `seconds`, then lets go.
  void Walk(Vec2 stick, float seconds) {
    auto* j = Obj("GameUI/GamePanel/LeftJoystick").GetComponent<wm::Joystick>();
    j->SetInput(stick);
    w.StepSeconds(seconds);
    j->ResetInput();
  }
  // Drags the look field for one frame.
  void Drag(Vec2 delta) {
    Obj("GameUI/GamePanel/TouchField").GetComponent<wm::TouchField>()->Drag(delta);
    w.Step();
  }

  wm::Transform& Body() { return player->GetTransform(); }
  Vec3 Feet() { return Body().Position() - Vec3{0, 1, 0}; }
  wm::CharacterController& Capsule() { return *player->Controller(); }
  wm::Transform& Camera() { return player->CameraMain()->GetTransform(); }

  wm::PreferenceStore prefs{""};
  bool installed = (wm::Preferences::Install(&prefs), true);
  wm::test::TestWorld w;
  PlayerController* player = nullptr;
  HealthManager* health = nullptr;
  GameManager* gm = nullptr;
};

}  // namespace player_test
