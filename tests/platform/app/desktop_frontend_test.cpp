#include <gtest/gtest.h>

#include "platform/app/desktop_frontend.hpp"
#include "platform/physics/components/box_collider.hpp"
#include "platform/ui/widgets.hpp"
#include "support/test_world.hpp"

namespace wm::test {
namespace {

// Runs on the offscreen video driver (set for every test), so no display is needed.
TEST(DesktopFrontend, DrawsTheLevelAndClicksAButtonLikeATouch) {
  TestWorld w;
  auto& frontend = w->GetSystem<DesktopFrontend>();
  std::string error;
  if (!frontend.Open(DesktopOptions{.width = 320, .height = 180, .vsync = false}, error))
    GTEST_SKIP() << "no window on this machine: " << error;

  GameObject& camera = w.Create("Eye");
  camera.GetTransform().SetPosition({0, 1.5f, -4});
  GameObject& wall = w.Create("Wall");
  wall.GetTransform().SetPosition({0, 1.5f, 0});
  wall.AddComponent<BoxCollider>().size = {3, 3, 0.2f};

  GameObject& button = w.Create("Go");
  auto& layout = button.AddComponent<RectLayout>();
  layout.anchorMin = layout.anchorMax = {0.5f, 0.5f};
  layout.size = {200, 100};
  int clicks = 0;
  button.AddComponent<Button>().onClick.Subscribe([&] { ++clicks; }).Release();
  w.Step(2);

  std::vector<uint8_t> px;
  int width = 0, height = 0;
  ASSERT_TRUE(frontend.ReadPixels(px, width, height));
  ASSERT_EQ(width, 320);
  // With no camera component the view looks over the level: the wall is lit somewhere.
  int lit = 0;  // brighter than the night sky
  for (size_t i = 0; i + 3 < px.size(); i += 4)
    if (px[i] + px[i + 1] + px[i + 2] > 40) ++lit;
  EXPECT_GT(lit, 100);

  frontend.QueueClick({640, 360});  // the centre of the reference canvas
  w.Step(3);
  EXPECT_EQ(clicks, 1);
  button.GetComponent<Button>()->interactable = false;
  frontend.QueueClick({640, 360});
  w.Step(3);
  EXPECT_EQ(clicks, 1);  // a disabled button ignores the tap
}

}  // namespace
}  // namespace wm::test
