// Keys, the mouse and a controller drive the player in the test house through the one
// input door (the journal), as the window feeds them.
#include "core/load_scene.hpp"
#include "platform/app/input.hpp"
#include "platform/app/input_journal.hpp"
#include "platform/app/scripted_input.hpp"
#include "platform/scene/scene_builder.hpp"
#include "player/input/key_board_control.hpp"
#include "player/input/player_actions.hpp"
#include "player_scene.hpp"
#include "ui/control_prefs.hpp"

namespace player_test {
namespace {

using wm::Key;
using wm::PadButton;
using wm::PadStick;

// The using-declarations make these two protected members public. The table's lambdas reach them
// through a plain KeyBoard&, and C++ refuses protected access from a test's own derived class
// through a reference to its base.
class KeyBoard : public PlayerScene {
 public:
  using PlayerScene::Obj;
  using PlayerScene::player;
  wm::InputJournal& In() { return w->GetSystem<wm::InputJournal>(); }
  // Down for a frame, up in the next.
  void Tap(Key k) {
    // Both events are queued before a frame runs, so a tap needs two steps; after one, the release
    // could still be waiting.
    In().PressKey(k);
    In().ReleaseKey(k);
    w.Step(2);
  }
  void Tap(PadButton b) {
    In().PressButton(b);
    In().ReleaseButton(b);
    w.Step(2);
  }
  // Room A's south wall holds targets at eye height, 1.25 m ahead of z = -3.5 facing south.
  void FaceTarget(float x) {
    // The body's centre is 1 m above its feet, so y = 1.02 sets it down just over the floor. Only
    // a position is passed: the caller must already have loaded the player with yaw 180. The steps
    // let the aim catch up before a test reads it.
    player->OnTelePortProcess({x, 1.02f, -3.5f});
    w.Step(2);
  }
};

// What each input does, one row an input: the table the controls screen and README show.
TEST_F(KeyBoard, EachKeyMouseAndControllerInputDoesItsAction) {
  struct Case {
    const char* what;
    std::function<void(KeyBoard&)> feed;  // held for 0.5 s, then let go
    std::function<void(KeyBoard&)> release;
    // Gets how far the feet moved and how many degrees the view turned since just before the feed.
    std::function<bool(KeyBoard&, Vec3 moved, float turned)> did;
  };
  // These helpers return closures that hold the key by value, because the helper's parameter is
  // gone by the time the row runs.
  auto press = [](Key k) { return [k](KeyBoard& t) { t.In().PressKey(k); }; };
  auto lift = [](Key k) { return [k](KeyBoard& t) { t.In().ReleaseKey(k); }; };
  auto pressB = [](PadButton b) { return [b](KeyBoard& t) { t.In().PressButton(b); }; };
  auto liftB = [](PadButton b) { return [b](KeyBoard& t) { t.In().ReleaseButton(b); }; };
  auto stick = [](PadStick s, Vec2 v) { return [s, v](KeyBoard& t) { t.In().SetStick(s, v); }; };
  // At yaw 180 forward is -z and right is -x. Half a second at 2.2 m/s covers about 1.1 m, so 0.5
  // m is a clear walk yet leaves room for being stopped by the wall ahead.
  auto forward = [](KeyBoard&, Vec3 moved, float) { return moved.z < -0.5f; };  // facing south
  auto right = [](KeyBoard&, Vec3 moved, float) { return moved.x < -0.5f; };
  auto turnedRight = [](KeyBoard&, Vec3, float turned) { return turned > 5; };
  // TestItem::Use returns its own object, which the player keeps as the carried one, so non-null
  // means the use reached the item.
  auto carried = [](KeyBoard& t, Vec3, float) { return t.player->itemCarring.Get() != nullptr; };
  auto crouched = [](KeyBoard& t, Vec3, float) { return t.player->characterState == CharacterState::Crouch; };
  auto hints = [](KeyBoard& t, Vec3, float) { return t.Obj("GameUI/HintPanel").ActiveSelf(); };
  const Case cases[] = {
      {"W", press(Key::W), lift(Key::W), forward},
      {"Up arrow", press(Key::UpArrow), lift(Key::UpArrow), forward},
      {"D", press(Key::D), lift(Key::D), right},
      {"left stick up", stick(PadStick::Left, {0, 1}), stick(PadStick::Left, {}), forward},
      {"mouse (a captured pointer drags the look field)", [](KeyBoard& t) { t.In().Drag({40, 0}); }, [](KeyBoard&) {}, turnedRight},
      {"right stick right", stick(PadStick::Right, {1, 0}), stick(PadStick::Right, {}), turnedRight},
      {"F at an item", press(Key::F), lift(Key::F), carried},
      {"E at an item", press(Key::E), lift(Key::E), carried},
      {"pad South at an item", pressB(PadButton::South), liftB(PadButton::South), carried},
      {"Left Control", press(Key::LeftControl), lift(Key::LeftControl), crouched},
      {"C", press(Key::C), lift(Key::C), crouched},
      {"pad East", pressB(PadButton::East), liftB(PadButton::East), crouched},
      {"H", press(Key::H), lift(Key::H), hints},
      {"pad Back", pressB(PadButton::Back), liftB(PadButton::Back), hints},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row reloads the house, so a crouch, a carried item or an open hint panel left by the
    // row before cannot pass for this row's result. The fresh item needs its TestItem again.
    Load({-8, 0, -3.5f}, 180);
    Obj("House/Item").AddComponent<TestItem>();
    w.Step(2);
    const Vec3 from = Feet();
    const float yaw = player->ViewAngles().x;
    c.feed(*this);
    w.StepSeconds(0.5f);
    c.release(*this);
    w.Step(2);
    EXPECT_TRUE(c.did(*this, Feet() - from, player->ViewAngles().x - yaw));
  }
}

TEST_F(KeyBoard, WalkKeysAndTheStickWalkAtThePlayersSpeedAndTheScriptsHoldWalksToo) {
  Load({-5, 0, 0}, 0);
  const float speed = player->movermentSpeed;
  Vec3 from = Feet();
  In().PressKey(Key::W);
  In().SetStick(PadStick::Left, {0, 1});  // both at once: still full speed, not double
  w.StepSeconds(1);
  In().ReleaseKey(Key::W);
  In().SetStick(PadStick::Left, {});
  w.Step();
  // Were the key and the stick added up, this would be about 4.4 m instead of 2.2.
  EXPECT_NEAR((Feet() - from).z, speed, 0.1f);

  from = Feet();
  std::string error;
  // Script lines carry absolute times, so they are built from the current clock: S goes down now
  // and up one second later. The 1.5 s run leaves time for the release, and the wider tolerance
  // allows for the hold starting or ending a frame off (0.02 s is 0.044 m).
  const double now = w->GetTime().unscaledTime;
  const std::string script = fmt::format("{} hold S\n{} release S\n", now, now + 1);
  ASSERT_TRUE(w->GetSystem<wm::ScriptedInput>().Load(script, error)) << error;
  w.StepSeconds(1.5f);
  EXPECT_NEAR((Feet() - from).z, -speed, 0.15f) << "the script's hold S walks back";
}

TEST_F(KeyBoard, UseActsOnlyOnWhatTheCentreAimsAtNow) {
  Load({-10, 0, -3.5f}, 180);
  auto& door = Obj("House/Door").AddComponent<TestItem>();
  // The crate can record a use too, so an empty list below shows that the key never reached it,
  // not that it had nothing to call.
  auto& crate = Obj("House/Crate").AddComponent<TestItem>();
  ASSERT_EQ(player->InteractingObject(), &door.GetGameObject());
  FaceTarget(-7);  // between the door and the item: nothing under the centre
  EXPECT_EQ(player->InteractingObject(), nullptr);
  Tap(Key::F);
  EXPECT_TRUE(door.calls.empty()) << "the door, last aimed at, is not used";
  FaceTarget(-2);  // an untagged crate: nothing to use
  Tap(Key::F);
  EXPECT_TRUE(crate.calls.empty());
  // Back at the door the same key works, which rules out a dead key as the reason for the empty
  // lists above.
  FaceTarget(-10);
  Tap(Key::F);
  EXPECT_EQ(door.calls.size(), 1u);
}

TEST_F(KeyBoard, UseHidesInAnAimedAtBedAndGetsOutAgain) {
  Load({-9, 0, 2.5f}, 0);
  // Tilts the view 30° down onto the mattress; the 1.5 s let the smoothed view settle before the
  // aim is checked.
  Obj("GameUI/GamePanel/TouchField").GetComponent<wm::TouchField>()->Drag({0, -60});
  w.StepSeconds(1.5f);
  ASSERT_EQ(player->InteractingObject()->Name(), "Bed");
  const Vec3 stood = Body().Position();
  Tap(Key::F);
  EXPECT_TRUE(player->isHiding);
  EXPECT_TRUE(Shown("GetOutButton"));
  Tap(Key::LeftControl);
  EXPECT_EQ(player->characterState, CharacterState::Stand) << "no crouching in a bed";
  // The use input gets out while hidden, whatever device it comes from: F went in, the pad comes
  // out.
  Tap(PadButton::South);
  EXPECT_FALSE(player->isHiding);
  EXPECT_NEAR(Distance(Body().Position(), stood), 0, 1e-4f);
}

TEST_F(KeyBoard, CrouchTogglesOrFollowsAHeldKeyAndTheWallGapRefusesStanding) {
  Load({4, 0, -4}, 90);  // 2 m before a low gap in the wall, facing it
  Tap(Key::LeftControl);
  EXPECT_EQ(player->characterState, CharacterState::Crouch);
  Tap(Key::LeftControl);
  EXPECT_EQ(player->characterState, CharacterState::Stand);
  In().PressKey(Key::LeftControl);
  // Ten is even, so a toggle on every held frame would end at Stand and fail the check below.
  w.Step(10);  // held: one toggle only
  In().ReleaseKey(Key::LeftControl);
  w.Step(2);
  EXPECT_EQ(player->characterState, CharacterState::Crouch);
  // Stands up again, so that the crouch in hold mode starts from standing.
  Tap(Key::LeftControl);

  // Set while the scene runs, with no reload: the control has to follow the changed preference
  // from the next press.
  wm::Preferences::SetInt(ControlPrefs::CrouchHold, 1);
  In().PressKey(Key::LeftControl);
  w.Step(5);
  EXPECT_EQ(player->characterState, CharacterState::Crouch) << "held down: crouched";
  // 1.7 s at the crouching 1.1 m/s is about 1.9 m, from x = 4 to just short of the wall at x = 6.
  Walk({0, 1}, 1.7f);  // crouched, into the gap
  ASSERT_TRUE(WallBreak::IsInWallBreak());
  In().ReleaseKey(Key::LeftControl);
  w.Step(5);
  EXPECT_EQ(player->characterState, CharacterState::Crouch) << "no standing up under the lintel";
  // No key event follows the release under the lintel, so the wish to stand must outlast the
  // refusal and take effect once the gap is behind.
  Walk({0, 1}, 1.5f);  // out the other side: the let-go key stands up
  w.Step(2);
  EXPECT_EQ(player->characterState, CharacterState::Stand);
}

TEST_F(KeyBoard, AReboundKeyDoesTheActionAndTheOldOneNoLonger) {
  Load({-8, 0, -3.5f}, 180);
  auto& item = Obj("House/Item").AddComponent<TestItem>();
  // Use has two key slots, and F and E both work by default. Both slots are replaced, so neither
  // old key can still trigger it.
  ASSERT_EQ(PlayerActions::BindKey(w.world(), PlayerActions::Use, 0, Key::Q), "");
  ASSERT_EQ(PlayerActions::BindKey(w.world(), PlayerActions::Use, 1, Key::None), "");
  Tap(Key::F);
  EXPECT_TRUE(item.calls.empty());
  Tap(Key::Q);
  EXPECT_EQ(item.calls.size(), 1u);
}

TEST_F(KeyBoard, LLoadsTheHouseBehindTheLoadingScreenWhenThereIsALoader) {
  Load({-5, 0, 0}, 0);
  Tap(Key::L);  // no loader in this scene: nothing
  EXPECT_EQ(w->GetSystem<wm::SceneManager>().ActiveSceneName(), "GamePlay");

  wm::InstantiatePrefab("Prefabs/UI/LoadingScreen");
  LoadScene* loader = LoadScene::Instance();
  ASSERT_NE(loader, nullptr);
  // The screen has to start hidden, or finding it active after the tap would prove nothing.
  ASSERT_FALSE(loader->loadingObject->ActiveSelf());
  Tap(Key::L);
  EXPECT_TRUE(loader->loadingObject->ActiveSelf());
}

}  // namespace
}  // namespace player_test
