// Modal panels above the screen, the keyboard's focus and Escape, drawn on the
// offscreen video driver.
#include <gtest/gtest.h>

#include "platform/app/desktop_frontend.hpp"
#include "platform/app/ui_layout_check.hpp"
#include "platform/ui/crosshair.hpp"
#include "platform/ui/widgets.hpp"
#include "support/test_world.hpp"

namespace wm::test {
namespace {

GameObject& MakeButton(TestWorld& w, const std::string& name, Vec2 offset, int& clicks, GameObject* parent = nullptr) {
  GameObject& o = w.Create(name, parent);
  auto& l = o.AddComponent<RectLayout>();
  l.size = {200, 80};
  l.offset = offset;
  o.AddComponent<Image>().color = {0.2f, 0.2f, 0.2f, 1};
  o.AddComponent<Button>().onClick.Subscribe([&clicks] { ++clicks; }).Release();
  return o;
}

TEST(ScreenLayers, APanelAboveDimsAndShieldsWhatIsBeneathAndEscapeClosesIt) {
  TestWorld w;
  auto& frontend = w->GetSystem<DesktopFrontend>();
  std::string error;
  if (!frontend.Open(DesktopOptions{.width = 640, .height = 360, .vsync = false}, error)) GTEST_SKIP() << error;
  int beneath = 0, yes = 0, no = 0;
  MakeButton(w, "Beneath", {0, 0}, beneath);  // under the panel's "No"
  GameObject& lamp = w.Create("Lamp");  // a white patch beneath, away from the panel's buttons
  lamp.AddComponent<RectLayout>().offset = {0, 150};
  lamp.AddComponent<Image>().color = {1, 1, 1, 1};
  GameObject& panel = w.Create("Question");
  auto& pl = panel.AddComponent<RectLayout>();
  pl.anchorMin = {0, 0};
  pl.anchorMax = {1, 1};
  pl.size = {0, 0};
  GameObject& noButton = MakeButton(w, "No", {0, 0}, no, &panel);
  MakeButton(w, "Yes", {0, -150}, yes, &panel);
  auto& modal = panel.AddComponent<ModalPanel>();
  modal.cancelButton = noButton.GetComponent<Button>();
  modal.dim = 0.6f;
  w.Step(2);

  frontend.QueueClick({640, 360});
  w.Step(3);
  EXPECT_EQ(no, 1);
  EXPECT_EQ(beneath, 0);  // the panel's button, not the one beneath it

  // The panel came up with its first button focused: Enter presses "No" at once; Tab
  // reaches "Yes" (the second), and Enter presses it.
  frontend.QueueKey("Enter");
  w.Step();
  EXPECT_EQ(no, 2);
  frontend.QueueKey("Tab");
  w.Step();
  frontend.QueueKey("Enter");
  w.Step();
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(beneath, 0);

  frontend.QueueKey("Escape");
  w.Step();
  EXPECT_EQ(no, 3);  // Escape presses the panel's cancel button

  // The panel goes: the screen beneath reacts again, and is drawn brighter.
  std::vector<uint8_t> dimmed, clear;
  int width, height;
  frontend.ReadPixels(dimmed, width, height);
  panel.SetActive(false);
  w.Step(2);
  frontend.ReadPixels(clear, width, height);
  auto at = [&](const std::vector<uint8_t>& px) {  // the lamp's middle (rows bottom first)
    size_t i = (size_t(height - 1 - (height / 2 - height * 150 / 720)) * width + width / 2) * 4;
    return px[i] + px[i + 1] + px[i + 2];
  };
  EXPECT_GT(at(clear), at(dimmed));
  frontend.QueueClick({640, 360});
  w.Step(3);
  EXPECT_EQ(beneath, 1);
}

TEST(ScreenLayers, EscapeWithoutAPanelPressesTheScreensBackAction) {
  TestWorld w;
  auto& frontend = w->GetSystem<DesktopFrontend>();
  std::string error;
  if (!frontend.Open(DesktopOptions{.width = 320, .height = 180, .vsync = false}, error)) GTEST_SKIP() << error;
  int pause = 0;
  GameObject& b = MakeButton(w, "Pause", {400, 250}, pause);
  b.AddComponent<BackAction>().button = b.GetComponent<Button>();
  w.Step(2);
  frontend.QueueKey("Escape");
  w.Step();
  EXPECT_EQ(pause, 1);
}

TEST(ScreenLayers, TheCrosshairIsDrawnOnlyWhenNoPanelLiesOverIt) {
  TestWorld w;
  GameObject& aim = w.Create("Aim");
  aim.AddComponent<RectLayout>().size = {20, 20};
  aim.AddComponent<Crosshair>();
  GameObject& panel = w.Create("Pause");
  auto& pl = panel.AddComponent<RectLayout>();
  pl.anchorMin = {0, 0};
  pl.anchorMax = {1, 1};
  pl.size = {0, 0};
  panel.AddComponent<ModalPanel>();
  auto crosshairs = [&] {
    int n = 0;
    for (const DrawnRect& d : LayOutScreens(w.world(), 1280, 720, "Pause"))
      n += d.kind == DrawnRect::Kind::Crosshair;
    return n;
  };
  for (bool shown : {true, false, true}) {
    panel.SetActive(shown);
    EXPECT_EQ(crosshairs(), shown ? 0 : 1) << shown;
  }
}

}  // namespace
}  // namespace wm::test
