/*
 * Runs the desktop window against a small test world and checks both directions: what is drawn, by
 * reading pixels back, and what comes in, by queueing clicks, pushing SDL events or scripting a
 * virtual controller. Each test builds its own world, opens the frontend and skips itself if no
 * window can be made. Input is queued first and takes effect only as the world steps, so every
 * check follows a step. The last test drives a scene load by hand and must put the process-wide
 * asset folder back.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "platform/app/desktop_frontend.hpp"
#include "platform/app/input.hpp"
#include "platform/app/scripted_input.hpp"
#include "platform/app/virtual_pad.hpp"
#include "platform/core/content_error.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/model_library.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/outline.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/physics/components/box_collider.hpp"
#include "platform/ui/widgets.hpp"
#include "support/test_world.hpp"

namespace wm::test {

// Adds up what the look field was dragged by, frame by frame.
class LookReader : public Component {
  WM_COMPONENT(LookReader, Component)
 public:
  // A running sum, because the drag is reported frame by frame and a single reading could fall on
  // a frame without motion.
  Vec2 total;

 protected:
  void OnFrame() override {
    // Does nothing on an object without a look field.
    if (auto* f = GetGameObject().GetComponent<TouchField>()) total = total + f->TouchDist();
  }
};
WM_REGISTER_COMPONENT(LookReader) {}

namespace {

// Runs on the offscreen video driver (set for every test), so no display is needed.
TEST(DesktopFrontend, DrawsTheLevelAndClicksAButtonLikeATouch) {
  TestWorld w;
  auto& frontend = w->GetSystem<DesktopFrontend>();
  std::string error;
  // The skip returns from the test at once, so nothing below runs without an open window.
  if (!frontend.Open(DesktopOptions{.width = 320, .height = 180, .vsync = false}, error))
    GTEST_SKIP() << "no window on this machine: " << error;

  GameObject& camera = w.Create("Eye");
  camera.GetTransform().SetPosition({0, 1.5f, -4});
  GameObject& wall = w.Create("Wall");
  wall.GetTransform().SetPosition({0, 1.5f, 0});
  // Collider and drawn shape are given the same size, so the wall looks as large as it is solid.
  wall.AddComponent<BoxCollider>().size = {3, 3, 0.2f};
  wall.AddComponent<ShapeRenderer>().size = {3, 3, 0.2f};

  GameObject& button = w.Create("Go");
  auto& layout = button.AddComponent<RectLayout>();
  layout.anchorMin = layout.anchorMax = {0.5f, 0.5f};
  layout.size = {200, 100};
  int clicks = 0;
  button.AddComponent<Button>().onClick.Subscribe([&] { ++clicks; }).Release();
  w.Step(2);

  // Filled with four bytes a pixel, the first three being the colour; hence the steps of four in
  // the loop below.
  std::vector<uint8_t> px;
  int width = 0, height = 0;
  ASSERT_TRUE(frontend.ReadPixels(px, width, height));
  ASSERT_EQ(width, 320);
  // With no camera component the view looks over the level: the wall is lit somewhere.
  const int sky = px[0] + px[1] + px[2];  // the bottom left corner sees past the wall
  // Counts pixels whose channel sum beats the corner's by more than 12: with a corner sum of 90, a
  // pixel needs at least 103. The margin keeps slight differences in the background from counting
  // as wall.
  int lit = 0;
  for (size_t i = 0; i + 3 < px.size(); i += 4)
    if (px[i] + px[i + 1] + px[i + 2] > sky + 12) ++lit;
  EXPECT_GT(lit, 100);

  // Given in canvas units rather than the window's 320 by 180 pixels; it meets the button because
  // that is anchored at 0.5, 0.5.
  frontend.QueueClick({640, 360});  // the centre of the reference canvas
  w.Step(3);
  EXPECT_EQ(clicks, 1);
  button.GetComponent<Button>()->interactable = false;
  frontend.QueueClick({640, 360});
  w.Step(3);
  // The count stays at 1 rather than returning to 0: it is the total over both clicks.
  EXPECT_EQ(clicks, 1);  // a disabled button ignores the tap
}

// A glowing red ball seen head-on, with a green outline that can be switched off.
TEST(DesktopFrontend, ShapesDrawInTheirOwnColourWithTheirOutlineRim) {
  TestWorld w;
  auto& frontend = w->GetSystem<DesktopFrontend>();
  std::string error;
  if (!frontend.Open(DesktopOptions{.width = 320, .height = 180, .vsync = false}, error))
    GTEST_SKIP() << "no window on this machine: " << error;
  GameObject& eye = w.Create("Eye");
  eye.GetTransform().SetPosition({0, 0, -3});
  eye.AddComponent<Camera>();
  GameObject& ball = w.Create("Ball");
  auto& shape = ball.AddComponent<ShapeRenderer>();
  shape.shape = ShapeKind::Sphere;
  // With a black base colour only the emissive red is left, so the ball's pixels stay red enough
  // for the thresholds below whatever the lighting.
  shape.color = {0, 0, 0, 1};
  shape.emissive = {1, 0, 0, 1};
  auto& outline = ball.AddComponent<Outline>();
  outline.color = {0, 1, 0, 1};
  outline.width = 4;
  w.Step(2);

  // Reads the frame back anew on each call, so it sees the result of the latest step. It uses
  // EXPECT because ASSERT returns without a value, which a lambda returning int cannot do.
  auto count = [&](auto pick) {
    std::vector<uint8_t> px;
    int width = 0, height = 0;
    EXPECT_TRUE(frontend.ReadPixels(px, width, height));
    int n = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4) n += pick(px[i], px[i + 1], px[i + 2]) ? 1 : 0;
    return n;
  };
  // The two tests cannot both hold, and a blended edge pixel such as (128, 128, 0) counts for
  // neither, so smoothing between ball and rim does not inflate either count.
  auto red = [](int r, int g, int b) { return r > 150 && g < 60 && b < 60; };
  auto green = [](int r, int g, int b) { return g > 150 && r < 60 && b < 60; };
  const int ball_px = count(red);
  EXPECT_GT(ball_px, 1000);  // a 0.5 m ball 3 m away fills about a tenth of the view
  const int rim = count(green);
  EXPECT_GT(rim, 100);
  EXPECT_LT(rim, ball_px);  // a rim around it, not a disc over it
  outline.SetEnabled(false);
  w.Step(1);
  EXPECT_EQ(count(green), 0);
  // Exact equality holds only if the rim covered none of the ball's own pixels while it was on.
  EXPECT_EQ(count(red), ball_px);
}

TEST(DesktopFrontend, TheWindowsControlKeysAreTheGamesControlKeys) {
  TestWorld w;
  auto& frontend = w->GetSystem<DesktopFrontend>();
  std::string error;
  if (!frontend.Open(DesktopOptions{.width = 160, .height = 90, .vsync = false}, error))
    GTEST_SKIP() << "no window on this machine: " << error;
  // The result is dropped on purpose: the call is there to have the input system in the world
  // before the key event is handled.
  w->GetSystem<InputSystem>();
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  // Only the physical key is filled in and the rest of the event stays zero, so the key has to be
  // recognised by its scancode.
  e.key.keysym.scancode = SDL_SCANCODE_LCTRL;
  SDL_PushEvent(&e);
  w.Step(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::LeftControl));
}

// Play holds the pointer while a look field shows and nothing lies over it.
TEST(DesktopFrontend, ThePointerIsCapturedOverTheLookFieldAndFreedByPanelsDialogsAndTextFields) {
  TestWorld w;
  auto& frontend = w->GetSystem<DesktopFrontend>();
  std::string error;
  if (!frontend.Open(DesktopOptions{.width = 160, .height = 90, .vsync = false}, error))
    GTEST_SKIP() << "no window on this machine: " << error;
  w.Step();
  EXPECT_FALSE(frontend.PointerCaptured()) << "a menu: no look field";
  GameObject& look = w.Create("Look");
  look.AddComponent<RectLayout>();
  look.AddComponent<TouchField>();
  GameObject& panel = w.Create("Panel");
  panel.AddComponent<RectLayout>();
  panel.AddComponent<ModalPanel>();
  // Panel and text field start switched off, so the look field is alone on screen when play
  // begins.
  panel.SetActive(false);
  GameObject& field = w.Create("Name");
  field.AddComponent<RectLayout>();
  field.AddComponent<InputField>();
  field.SetActive(false);
  struct Step {
    const char* what;
    bool panel, field, look, captured;
  };
  // The rows run in order on the same objects, so they also test the changes between states: the
  // pointer is freed by a panel, taken again, freed by a text field, and taken once more after the
  // cutscene. The last row must end captured, as the mouse motion below relies on it.
  for (const Step& s : {Step{"play", false, false, true, true}, Step{"a panel over play", true, false, true, false},
                        Step{"back to play", false, false, true, true}, Step{"a text field", false, true, true, false},
                        Step{"a cutscene hides the look field", false, false, false, false},
                        Step{"play again", false, false, true, true}}) {
    SCOPED_TRACE(s.what);
    panel.SetActive(s.panel);
    field.SetActive(s.field);
    look.SetActive(s.look);
    w.Step(2);
    EXPECT_EQ(frontend.PointerCaptured(), s.captured);
  }
  // Captured, the mouse's motion drags the look field; nothing is hovered or clicked.
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.xrel = 40;
  // SDL counts y downward, so -8 is a movement up the screen, and the look field reports it as
  // positive.
  motion.motion.yrel = -8;
  SDL_PushEvent(&motion);
  // Added before the step, so it is already listening in the frame that handles the motion.
  auto& reader = look.AddComponent<LookReader>();
  w.Step();
  EXPECT_GT(reader.total.x, 0);
  EXPECT_GT(reader.total.y, 0) << "the pointer moved up the screen";
}

TEST(DesktopFrontend, AControllerPluggedInDrivesButtonsAndSticksFeelsRumbleAndLetsGoWhenPulledOut) {
  TestWorld w;
  auto& frontend = w->GetSystem<DesktopFrontend>();
  std::string error;
  if (!frontend.Open(DesktopOptions{.width = 160, .height = 90, .vsync = false}, error))
    GTEST_SKIP() << "no window on this machine: " << error;
  auto& script = w->GetSystem<ScriptedInput>();
  auto& input = w->GetSystem<InputSystem>();
  w.Step();
  EXPECT_FALSE(frontend.PadConnected());
  // The script plugs in a virtual controller after the window is open, which makes this a hot-plug
  // rather than a controller found at start.
  ASSERT_TRUE(script.Run("pad", {"attach"}));
  ASSERT_TRUE(frontend.VirtualController()->Attached());
  w.Step(2);
  ASSERT_TRUE(frontend.PadConnected()) << "hot-plugged: taken at once";

  struct Case {
    std::vector<std::string> command;
    PadButton button;  // held after the command (None: check the stick)
    Vec2 leftStick;
  };
  // The buttons are pressed and not released by the script, so South is still down when the
  // controller is pulled out later. The stick rows set both axes: the last one moves x to 0.1 and
  // y back to 0, and must read as centred.
  for (const Case& c : {Case{{"press", "South"}, PadButton::South, {}}, Case{{"press", "RightTrigger"}, PadButton::RightTrigger, {}},
                        Case{{"stick", "Left", "0", "1"}, PadButton::None, {0, 1}},
                        Case{{"stick", "Left", "0.1", "0"}, PadButton::None, {0, 0}}}) {  // inside the dead zone
    SCOPED_TRACE(c.command[0] + " " + c.command[1]);
    ASSERT_TRUE(script.Run("pad", c.command));
    w.Step(2);
    if (c.button != PadButton::None) EXPECT_TRUE(input.GetButton(c.button));
    EXPECT_NEAR(input.Stick(PadStick::Left).x, c.leftStick.x, 0.01f);
    EXPECT_NEAR(input.Stick(PadStick::Left).y, c.leftStick.y, 0.01f);
  }
  EXPECT_EQ(input.LastDevice(), InputDevice::Pad);

  input.Rumble(0.8f, 0.3f);
  w.Step(2);
  EXPECT_EQ(frontend.VirtualController()->Rumbles(), 1);
  // The stronger of the two requested strengths, 0.8 and 0.3, is the one reported.
  EXPECT_NEAR(frontend.VirtualController()->StrongestRumble(), 0.8f, 0.01f);

  // The last row left the stick centred. It is pushed up again so that the zero read after the
  // detach comes from letting go, not from a stick already at rest.
  ASSERT_TRUE(script.Run("pad", {"stick", "Left", "0", "1"}));
  w.Step(2);
  ASSERT_TRUE(script.Run("pad", {"detach"}));
  w.Step(2);
  EXPECT_FALSE(frontend.PadConnected());
  EXPECT_FALSE(input.GetButton(PadButton::South)) << "a pulled-out controller holds nothing";
  EXPECT_EQ(input.Stick(PadStick::Left).y, 0);
}

// A scene's models are read as it loads, switched-off objects' too: a broken one stops the load
// there and names its file, instead of the game running on with the thing missing.
TEST(DesktopFrontend, ABrokenModelStopsTheSceneLoadNamingItsFile) {
  TestWorld w;
  auto& frontend = w->GetSystem<DesktopFrontend>();
  std::string error;
  if (!frontend.Open(DesktopOptions{.width = 160, .height = 90, .vsync = false}, error))
    GTEST_SKIP() << "no window on this machine: " << error;
  TempFolder assets;
  // The folder setting outlives this test, so the old path is copied before it is replaced.
  const std::string before = AssetFolder::Path();
  AssetFolder::Set(assets.Path());
  std::filesystem::create_directories(assets.Path() + "/models");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the load reads it.
  std::ofstream(assets.File("models/chair.glb")) << "glTF but not really";
  GameObject& chair = w.Create("Chair");
  chair.AddComponent<MeshRenderer>().model = "models/chair.glb";
  chair.SetActive(false);
  try {
    w->NotifySceneActivated(*chair.GetScene());
    // Records the failure without returning, unlike FAIL, so the clean-up after the catch still
    // runs and later tests do not look for assets in the temporary folder.
    ADD_FAILURE() << "the scene loaded with a broken model";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("models/chair.glb"), std::string::npos) << e.what();
  }
  // Empties the shared model library before the path goes back, so nothing kept from the temporary
  // folder carries over to other tests.
  ModelLibrary::Clear();
  AssetFolder::Set(before);
}

}  // namespace
}  // namespace wm::test
