// The real house scene, run headless and walked by scripted input (house_walk.txt).
#include <gtest/gtest.h>

#include <map>

#include "core/game_app.hpp"
#include "platform/app/application.hpp"
#include "platform/core/log.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/resources.hpp"
#include "platform/scene/scene_manager.hpp"
#include "player/player_controller.hpp"
#include "world/doors/door_controller.hpp"
#include "support/test_world.hpp"

namespace player_test {
namespace {

struct Note {
  wm::Vec3 position;
  bool hiding = false;
  CharacterState state = CharacterState::Stand;
  std::string aimedAt;
};

TEST(HouseWalk, ScriptWalksThePlayerIntoTheBedroomAndUnderTheBed) {
  wm::test::TempFolder data;
  wm::AppOptions options = HeadlessGameOptions(data.Path(), std::string(WM_SOURCE_DIR) + "/assets", 7, 1.0f / 90);
  options.frames = 22 * 90;
  options.scriptFile = std::string(WM_SOURCE_DIR) + "/tests/player/house_walk.txt";
  std::map<std::string, Note> notes;
  wm::LogCapture log;
  wm::Application app(options);
  int status = app.Run([&](wm::World& world, wm::ScriptedInput& s) {
    // The script's log lines name the moments the test looks at the player.
    s.AddCommand("log", [&](const std::vector<std::string>& a) {
      PlayerController* p = PlayerController::Instance.Get();
      if (!p || a.size() != 1) return false;
      wm::GameObject* aimed = p->InteractingObject();
      notes[a[0]] = {p->GetTransform().Position(), p->isHiding, p->characterState, aimed ? aimed->Name() : ""};
      return true;
    });
    s.AddCommand("load", [&world](const std::vector<std::string>& a) {
      return world.GetSystem<wm::SceneManager>().LoadSceneAsync(a.at(0)) != nullptr;
    });
    // This walk is about the player alone: no cutscene on the way, the boss never comes in
    // (the meet-mom spot on the way would bring her) and the bedroom door stands open.
    world.OnSceneLoaded.Subscribe([&world](wm::Scene& scene) {
      if (scene.Name() != "GamePlay") return;
      for (const char* away : {"Templates/Arrivals/Boss", "MeetMomCutScene", "LostDaughterCutScene"})
        if (wm::GameObject* o = scene.Find(away)) wm::Destroy(o);
      if (wm::GameObject* door = scene.Find("Doors/DoorMasterBedroom"))
        if (auto* c = door->GetComponent<DoorController>()) c->OpenDoor(nullptr);
    }).Release();
  });
  wm::AssetFolder::Set(std::string(WM_SOURCE_DIR) + "/assets");
  wm::Resources::ClearCache();
  ASSERT_EQ(status, 0);
  for (auto& l : log.Lines()) EXPECT_NE(l.level, wm::LogLevel::Error) << l.text;
  ASSERT_EQ(notes.size(), 7u);
  auto near = [](wm::Vec3 a, wm::Vec3 b) { return wm::Distance(a, b) < 0.1f; };
  // Standing on the hall floor (0.54 m): the body's centre is a metre above it.
  EXPECT_PRED2(near, notes["start"].position, (wm::Vec3{-12, 1.56f, 1.08f}));
  EXPECT_PRED2(near, notes["at-corridor-line"].position, (wm::Vec3{-5, 1.56f, 1.08f}));
  EXPECT_PRED2(near, notes["in-bedroom"].position, (wm::Vec3{-9, 1.56f, -8}));
  EXPECT_EQ(notes["aiming"].aimedAt, "Bed");
  EXPECT_TRUE(notes["hidden"].hiding);
  EXPECT_NEAR(notes["hidden"].position.x, -11.5f, 1e-3f);  // under the bed's hide point
  EXPECT_NEAR(notes["hidden"].position.z, -9.0f, 1e-3f);
  EXPECT_FALSE(notes["out"].hiding);
  EXPECT_PRED2(near, notes["out"].position, notes["aiming"].position);
  EXPECT_EQ(notes["crouched"].state, CharacterState::Crouch);
}

}  // namespace
}  // namespace player_test
