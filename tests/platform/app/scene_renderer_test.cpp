// The scene renderer in an offscreen window: a small model written by hand (a square, red on its
// left half and green on its right) drawn textured, lit by its lightmap and switch lamp, at a
// lower render scale, and outlined.
#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "platform/app/desktop_frontend.hpp"
#include "platform/app/gl_scene_renderer.hpp"
#include "platform/core/quality_level.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/outline.hpp"
#include "platform/render/quad_model_files.hpp"
#include "platform/render/shape_renderer.hpp"
#include "support/test_world.hpp"

namespace wm::test {
namespace {

struct Pixel {
  int r, g, b;
  int Sum() const { return r + g + b; }
};

// A window looking along +Z at the square, 2 m wide at 3 m.
class SceneRendererTest : public ::testing::Test {
 protected:
  void SetUp() override { m_quality = QualityLevel::Get(); }
  void TearDown() override { QualityLevel::Set(m_quality); }

  bool Open(TestWorld& w) {
    std::string error;
    if (!w->GetSystem<DesktopFrontend>().Open(DesktopOptions{.width = 320, .height = 180, .vsync = false}, error)) {
      m_skip = error;
      return false;
    }
    GameObject& eye = w.Create("Eye");
    eye.GetTransform().SetPosition({0, 0, -3});
    eye.AddComponent<Camera>();
    return true;
  }
  static MeshRenderer& Square(TestWorld& w, float scale = 1) {
    GameObject& o = w.Create("Square");
    o.GetTransform().SetPosition({-scale, 0, 0});  // the model's root node stands 1 m along +X
    o.GetTransform().SetLocalScale({scale, scale, scale});
    auto& r = o.AddComponent<MeshRenderer>();
    r.model = QuadModelFiles::kPath;
    return r;
  }
  static Pixel At(TestWorld& w, int x, int y) {
    std::vector<uint8_t> px;
    int width = 0, height = 0;
    EXPECT_TRUE(w->GetSystem<DesktopFrontend>().ReadPixels(px, width, height));
    size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  static bool Red(Pixel p) { return p.r > 2 * p.g && p.r > 2 * p.b && p.r > 60; }
  static bool Green(Pixel p) { return p.g > 2 * p.r && p.g > 2 * p.b && p.g > 60; }

  std::string m_skip;
  int m_quality = 0;
};

TEST_F(SceneRendererTest, AModelShowsItsTextureTheRightWayRoundAndItsLightmapLightsIt) {
  int bright = 0;
  for (uint8_t texel : {160, 50}) {
    SCOPED_TRACE(int(texel));
    QuadModelFiles files({texel, texel, texel, 0});
    TestWorld w;
    if (!Open(w)) GTEST_SKIP() << "no window on this machine: " << m_skip;
    Square(w);
    w.Step(2);
    Pixel left = At(w, 130, 90), right = At(w, 190, 90);
    EXPECT_TRUE(Red(left)) << left.r << " " << left.g << " " << left.b;
    EXPECT_TRUE(Green(right)) << right.r << " " << right.g << " " << right.b;
    if (texel == 160) bright = left.Sum();
    else EXPECT_LT(left.Sum(), bright - 30);  // a darker bake, a darker square
  }
}

TEST_F(SceneRendererTest, TheSwitchLampsBakedLightGoesWithTheLamp) {
  QuadModelFiles files({20, 20, 20, 255});  // nearly all its light is the lamp's
  TestWorld w;
  if (!Open(w)) GTEST_SKIP() << "no window on this machine: " << m_skip;
  GameObject& lamp = w.Create("Lamp");
  auto& light = lamp.AddComponent<Light>();
  light.color = {1, 1, 1, 1};
  light.intensity = 1;
  Square(w).switchLight = &light;
  w.Step(2);
  const int on = At(w, 130, 90).Sum();
  light.SetEnabled(false);
  w.Step(1);
  EXPECT_LT(At(w, 130, 90).Sum(), on - 30);
}

TEST_F(SceneRendererTest, AtHalfScaleTheSceneStillFillsTheWindow) {
  QuadModelFiles files;
  TestWorld w;
  if (!Open(w)) GTEST_SKIP() << "no window on this machine: " << m_skip;
  QualityLevel::Set(0);
  ASSERT_LT(QualityLevel::Current().renderScale, 1.0f);
  Square(w, 10);  // 20 m wide: past every edge of the view
  w.Step(2);
  RenderStats stats = w->GetSystem<DesktopFrontend>().SceneStats();
  EXPECT_EQ(stats.renderWidth, int(320 * QualityLevel::Current().renderScale + 0.5f));
  for (auto [x, y] : {std::pair{0, 0}, {0, 179}, {319, 0}, {319, 179}}) {
    Pixel p = At(w, x, y);
    EXPECT_TRUE(x == 0 ? Red(p) : Green(p)) << x << "," << y << ": " << p.r << " " << p.g << " " << p.b;
  }
  EXPECT_GT(stats.textureBytes, 0);
  EXPECT_GT(stats.bufferBytes, 0);
}

TEST_F(SceneRendererTest, AnOutlinedModelHasARimAroundItNotOverIt) {
  QuadModelFiles files;
  TestWorld w;
  if (!Open(w)) GTEST_SKIP() << "no window on this machine: " << m_skip;
  MeshRenderer& square = Square(w, 0.5f);
  auto& outline = square.GetGameObject().AddComponent<Outline>();
  outline.color = {0, 0, 1, 1};
  outline.width = 3;
  w.Step(2);
  std::vector<uint8_t> px;
  int width = 0, height = 0;
  ASSERT_TRUE(w->GetSystem<DesktopFrontend>().ReadPixels(px, width, height));
  int blue = 0;
  // The rim in its own colour, unlit (only the screen's grain and vignette over it).
  auto isBlue = [&](size_t i) { return px[i + 2] > 200 && px[i] < 20 && px[i + 1] < 20; };
  for (size_t i = 0; i + 3 < px.size(); i += 4) blue += isBlue(i);
  EXPECT_GT(blue, 300);
  EXPECT_TRUE(Red(At(w, 150, 90)));  // the square itself is not covered
  outline.SetEnabled(false);
  w.Step(1);
  ASSERT_TRUE(w->GetSystem<DesktopFrontend>().ReadPixels(px, width, height));
  blue = 0;
  for (size_t i = 0; i + 3 < px.size(); i += 4) blue += isBlue(i);
  EXPECT_EQ(blue, 0);
}

// A model found hidden behind a wall is left out until the wall goes, then drawn again.
TEST_F(SceneRendererTest, AModelBehindAWallIsLeftOutUntilTheWallGoes) {
  QuadModelFiles files({160, 160, 160, 0}, 24);  // 1,152 triangles: worth a test
  TestWorld w;
  if (!Open(w)) GTEST_SKIP() << "no window on this machine: " << m_skip;
  Square(w, 10);
  GameObject& wall = w.Create("Wall");
  wall.GetTransform().SetPosition({0, 0, -1});
  auto& shape = wall.AddComponent<ShapeRenderer>();
  shape.size = {20, 20, 0.1f};
  shape.color = {0.2f, 0.2f, 0.8f, 1};
  w.Step(3);
  auto& frontend = w->GetSystem<DesktopFrontend>();
  EXPECT_EQ(frontend.SceneStats().hiddenModels, 1);
  EXPECT_EQ(frontend.SceneStats().meshDraws, 0);
  shape.SetEnabled(false);
  w.Step(2);  // one frame to see it again, one to draw it
  EXPECT_EQ(frontend.SceneStats().hiddenModels, 0);
  Pixel p = At(w, 10, 90);  // its red half
  EXPECT_TRUE(Red(p)) << p.r << " " << p.g << " " << p.b;
}

}  // namespace
}  // namespace wm::test
