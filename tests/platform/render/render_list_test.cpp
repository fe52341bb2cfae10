// What a frame would draw, gathered from small scenes.
#include <gtest/gtest.h>

#include "platform/render/render_list.hpp"
#include "platform/scene/scene_builder.hpp"
#include "support/test_world.hpp"

namespace wm::test {
namespace {

class RenderListTest : public ::testing::Test {
 protected:
  void Load(const char* objects) {
    SceneBuilder builder(w.world(), "test.json");
    w->CreateScene("Test");
    builder.BuildScene(Json::parse(std::string(R"({"objects": )") + objects + "}"), *w->ActiveScene());
    builder.ResolveReferences();
    w->Activate(builder.Roots());
    list.Gather(w.world(), Vec3{});
  }
  TestWorld w;
  RenderList list;
};

TEST_F(RenderListTest, ShapesArePosedInTheWorldWithTheirObjectsScaleAndTurn) {
  Load(R"([{"name": "Lamp", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2], "components": [
    {"type": "ShapeRenderer", "shape": 2, "center": [0, 0, 1], "size": [0.5, 1, 0.25], "rotation": [90, 0, 0],
     "color": [1, 0, 0, 1], "emissive": [1, 0.8, 0.3, 0.5]}]}])");
  ASSERT_EQ(list.shapes.size(), 1u);
  const ShapeDraw& s = list.shapes[0];
  EXPECT_EQ(s.shape, ShapeKind::Cylinder);
  // local +Z turned 90 degrees about Y is world +X, times the scale of 2
  EXPECT_NEAR(s.position.x, 3, 1e-4);
  EXPECT_NEAR(s.position.z, 3, 1e-4);
  EXPECT_NEAR(s.size.x, 1, 1e-5);
  EXPECT_NEAR(s.size.z, 0.5f, 1e-5);
  // the shape turns inside its object
  Vec3 axis = s.rotation * Vec3::Up();
  Vec3 expected = Quat::Euler(0, 90, 0) * (Quat::Euler(90, 0, 0) * Vec3::Up());
  EXPECT_NEAR(Distance(axis, expected), 0, 1e-4);
  EXPECT_FLOAT_EQ(s.emissive.a, 0.5f);
  EXPECT_FALSE(s.fallback);
}

TEST_F(RenderListTest, HiddenShapesAndTriggersAreNotDrawnUndressedCollidersAreWhenAsked) {
  list.fallbackBoxes = true;
  Load(R"([
    {"name": "Off", "active": false, "components": [{"type": "ShapeRenderer"}]},
    {"name": "Disabled", "components": [{"type": "ShapeRenderer", "enabled": false}]},
    {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true}]},
    {"name": "Wall", "components": [{"type": "BoxCollider", "size": [4, 3, 0.2]}]},
    {"name": "Dressed", "components": [{"type": "BoxCollider"}], "children": [
      {"name": "Look", "components": [{"type": "ShapeRenderer", "color": [0, 1, 0, 1]}]}]}])");
  ASSERT_EQ(list.shapes.size(), 2u);
  int fallbacks = 0;
  for (const ShapeDraw& s : list.shapes) {
    if (!s.fallback) {
      EXPECT_EQ(s.color, (Color{0, 1, 0, 1}));
      continue;
    }
    ++fallbacks;
    EXPECT_EQ(s.size, (Vec3{4, 3, 0.2f}));
  }
  EXPECT_EQ(fallbacks, 1);
  list.fallbackBoxes = false;  // the default: only what is dressed shows
  list.Gather(w.world(), Vec3{});
  ASSERT_EQ(list.shapes.size(), 1u);
  EXPECT_FALSE(list.shapes[0].fallback);
}

TEST_F(RenderListTest, AnOutlineTakesEveryShownShapeOfItsTree) {
  Load(R"([
    {"name": "Doll", "components": [{"type": "Outline", "width": 3}, {"type": "ShapeRenderer"}], "children": [
      {"name": "Head", "components": [{"type": "ShapeRenderer", "shape": 1}]},
      {"name": "Gone", "active": false, "components": [{"type": "ShapeRenderer"}]}]},
    {"name": "Plain", "components": [{"type": "Outline"}]},
    {"name": "Carried", "components": [{"type": "Outline", "enabled": false}, {"type": "ShapeRenderer"}]}])");
  ASSERT_EQ(list.outlines.size(), 1u);  // one with nothing to outline, one switched off
  EXPECT_EQ(list.outlines[0].shapeCount, 2u);
  EXPECT_FLOAT_EQ(list.outlines[0].width, 3);
  EXPECT_EQ(list.outlineShapes[1].shape, ShapeKind::Sphere);
}

TEST_F(RenderListTest, TheNearestLitLampsWinTheCarriedOneJoinsTheLampAndDirectionalOnesAreLeftOut) {
  std::string objects = "[";
  for (int i = 1; i <= 12; ++i)
    objects += R"({"name": "Candle", "position": [)" + std::to_string(i * 2) +
               R"(, 0, 0], "components": [{"type": "Light", "intensity": 2}]},)";
  objects += R"({"name": "Dark", "components": [{"type": "Light", "intensity": 0}]},
    {"name": "Flame", "position": [0.3, -0.2, 0.4], "components": [{"type": "Light", "color": [1, 0.5, 0.25, 1], "intensity": 1.5}]},
    {"name": "Moon", "components": [{"type": "Light", "lightType": 0}]}])";
  Load(objects.c_str());
  ASSERT_EQ(int(list.lights.size()), RenderList::kMaxLights);
  for (const LightDraw& l : list.lights) {
    EXPECT_GT(l.position.x, 1.0f);  // the flame in the hand is not a lamp of the room
    EXPECT_LE(l.position.x, 2.0f * RenderList::kMaxLights);
    EXPECT_FLOAT_EQ(l.color.x, 2);
  }
  EXPECT_NEAR(Distance(list.carried, Vec3{1.5f, 0.75f, 0.375f}), 0, 1e-5);
}

}  // namespace
}  // namespace wm::test
