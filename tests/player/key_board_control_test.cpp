// Desktop test keys drive the player in the test house.
#include "core/load_scene.hpp"
#include "platform/app/input.hpp"
#include "platform/scene/scene_builder.hpp"
#include "player/input/key_board_control.hpp"
#include "player_scene.hpp"

namespace player_test {
namespace {

using wm::Key;

class KeyBoard : public PlayerScene {
 protected:
  void LoadWithKeys(Vec3 feet, float yaw) {
    Load(feet, yaw);
    // The player prefab carries the keys; walking by key is off there (the window feeds the joystick).
    KeyBoardControl* keys = player->GetGameObject().GetComponent<KeyBoardControl>();
    ASSERT_TRUE(keys);
    keys->speed = 2;
    w.Step();
  }
  wm::InputSystem& Keys() { return w->GetSystem<wm::InputSystem>(); }
  // Down for a frame, up in the next.
  void Tap(Key k) {
    Keys().PressKey(k);
    Keys().ReleaseKey(k);
    w.Step(2);
  }
};

TEST_F(KeyBoard, WalkKeysMoveTheBodyAlongItsFacingAtTheKeyboardSpeed) {
  struct Case {
    const char* what;
    Vec3 start;
    float yaw;
    Key key;
    Vec3 direction;
  } cases[] = {
      {"W facing north", {-5, 0, -2}, 0, Key::W, {0, 0, 1}},
      {"Up arrow turned east", {-8, 0, 0}, 90, Key::UpArrow, {1, 0, 0}},
      {"A facing north", {-5, 0, 0}, 0, Key::A, {-1, 0, 0}},
      {"S turned east", {-5, 0, 0}, 90, Key::S, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadWithKeys(c.start, c.yaw);
    Vec3 from = Feet();
    Keys().PressKey(c.key);
    w.StepSeconds(1);
    Keys().ReleaseKey(c.key);
    w.StepSeconds(0.5f);  // the axis eases back to rest
    Vec3 moved = Feet() - from;
    // 2 m/s for 1 s; the ease in and out cancel each other.
    EXPECT_NEAR(wm::Dot(moved, c.direction), 2.0f, 0.1f);
    EXPECT_NEAR((moved - c.direction * wm::Dot(moved, c.direction)).Length(), 0.0f, 0.02f);
  }
}

TEST_F(KeyBoard, LeftControlTogglesCrouchAndStandAndTheWallGapRefusesStanding) {
  LoadWithKeys({4, 0, -4}, 90);  // 2 m before a low gap in the wall, facing it
  Tap(Key::LeftControl);
  EXPECT_EQ(player->characterState, CharacterState::Crouch);
  Tap(Key::LeftControl);
  EXPECT_EQ(player->characterState, CharacterState::Stand);
  Keys().PressKey(Key::LeftControl);
  w.Step(10);  // held: one toggle only
  Keys().ReleaseKey(Key::LeftControl);
  EXPECT_EQ(player->characterState, CharacterState::Crouch);

  Walk({0, 1}, 1.7f);  // crouched, into the gap
  ASSERT_TRUE(WallBreak::IsInWallBreak());
  Tap(Key::LeftControl);
  EXPECT_EQ(player->characterState, CharacterState::Crouch) << "no standing up under the lintel";
}

TEST_F(KeyBoard, FUsesTheAimedAtObjectAndGDropsIt) {
  LoadWithKeys({-8, 0, -3.5f}, 180);
  auto& item = Obj("House/Item").AddComponent<TestItem>();
  Tap(Key::F);
  EXPECT_EQ(item.calls, (std::vector<std::string>{"use none HoldItemPoint PLAYER"}));
  EXPECT_EQ(player->itemCarring.Get(), &item.GetGameObject());
  Keys().PressKey(Key::G);
  w.Step(5);
  EXPECT_EQ(item.calls.back(), "drop DropItemPoint");
  EXPECT_EQ(item.calls.size(), 2u) << "a held key acts once";
  EXPECT_EQ(player->itemCarring.Get(), nullptr);
}

TEST_F(KeyBoard, LLoadsTheHouseBehindTheLoadingScreenWhenThereIsALoader) {
  LoadWithKeys({-5, 0, 0}, 0);
  Tap(Key::L);  // no loader in this scene: nothing
  EXPECT_EQ(w->GetSystem<wm::SceneManager>().ActiveSceneName(), "GamePlay");

  wm::InstantiatePrefab("Prefabs/UI/LoadingScreen");
  LoadScene* loader = LoadScene::Instance();
  ASSERT_NE(loader, nullptr);
  ASSERT_FALSE(loader->loadingObject->ActiveSelf());
  Tap(Key::L);
  EXPECT_TRUE(loader->loadingObject->ActiveSelf());
}

}  // namespace
}  // namespace player_test
