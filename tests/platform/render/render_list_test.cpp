// What a frame would draw, gathered from small scenes.
#include <gtest/gtest.h>

#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_list.hpp"
#include "platform/render/quad_model_files.hpp"
#include "platform/scene/scene_builder.hpp"
#include "support/test_world.hpp"

namespace wm::test {
namespace {

// Builds small scenes from JSON, gathers them into a RenderList and checks the shapes, meshes,
// lights and outlines that a frame would draw. Load does the whole way from text to list, with the
// eye at the origin and no view to cull by. Tests that change a component, a setting of the list
// or the view afterwards call Gather again on the same scene. The world and the list live for one
// test, and the tests with models also hold a QuadModelFiles, which supplies the assets folder.
class RenderListTest : public ::testing::Test {
 protected:
  void Load(const char* objects) {
    SceneBuilder builder(w.world(), "test.json");
    w->CreateScene("Test");
    // The text passed in is the bare array of objects; the scene it goes into must have been
    // created first.
    builder.BuildScene(Json::parse(std::string(R"({"objects": )") + objects + "}"), *w->ActiveScene());
    // References such as a renderer's switch light name other objects, so they are resolved once
    // all of them are built.
    builder.ResolveReferences();
    w->Activate(builder.Roots());
    // The list shows the scene as it is at this moment; later changes need another Gather.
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
  // The object's scale of 2 applies to the shape's size too: 0.5 becomes 1 and 0.25 becomes 0.5.
  EXPECT_NEAR(s.size.x, 1, 1e-5);
  EXPECT_NEAR(s.size.z, 0.5f, 1e-5);
  // the shape turns inside its object
  Vec3 axis = s.rotation * Vec3::Up();
  // The shape's own turn comes first, the object's second. The other way round, the turn about Y
  // would leave the up axis alone and the cylinder would lie along Z, not X.
  Vec3 expected = Quat::Euler(0, 90, 0) * (Quat::Euler(90, 0, 0) * Vec3::Up());
  EXPECT_NEAR(Distance(axis, expected), 0, 1e-4);
  EXPECT_FLOAT_EQ(s.emissive.a, 0.5f);
  EXPECT_FALSE(s.fallback);
}

TEST_F(RenderListTest, HiddenShapesAndTriggersAreNotDrawnUndressedCollidersAreWhenAsked) {
  // Set before Load, because Load already gathers.
  list.fallbackBoxes = true;
  Load(R"([
    {"name": "Off", "active": false, "components": [{"type": "ShapeRenderer"}]},
    {"name": "Disabled", "components": [{"type": "ShapeRenderer", "enabled": false}]},
    {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true}]},
    {"name": "Wall", "components": [{"type": "BoxCollider", "size": [4, 3, 0.2]}]},
    {"name": "Dressed", "components": [{"type": "BoxCollider"}], "children": [
      {"name": "Look", "components": [{"type": "ShapeRenderer", "color": [0, 1, 0, 1]}]}]}])");
  // The wall's box and the green shape. The trigger gets no box, nor does the collider whose child
  // has a shape to show.
  ASSERT_EQ(list.shapes.size(), 2u);
  int fallbacks = 0;
  for (const ShapeDraw& s : list.shapes) {
    if (!s.fallback) {
      EXPECT_EQ(s.color, (Color{0, 1, 0, 1}));
      continue;
    }
    ++fallbacks;
    // A fallback box takes its size from the collider.
    EXPECT_EQ(s.size, (Vec3{4, 3, 0.2f}));
  }
  EXPECT_EQ(fallbacks, 1);
  list.fallbackBoxes = false;  // the default: only what is dressed shows
  // Gathering again replaces the earlier contents, so the wall's box is gone and just the green
  // shape remains.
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
  // The doll and its head; the inactive child doesn't count.
  EXPECT_EQ(list.outlines[0].shapeCount, 2u);
  EXPECT_FLOAT_EQ(list.outlines[0].width, 3);
  // The object's own shape comes first, then its child's, the sphere.
  EXPECT_EQ(list.outlineShapes[1].shape, ShapeKind::Sphere);
}

TEST_F(RenderListTest, TheNearestLitLampsWinTheCarriedOneJoinsTheLampAndDirectionalOnesAreLeftOut) {
  std::string objects = "[";
  // Twelve candles at x = 2, 4, up to 24, so the nearest ones are those with the smallest x.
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
    // With a candle every 2 m, the nearest kMaxLights of them reach no further than this.
    EXPECT_LE(l.position.x, 2.0f * RenderList::kMaxLights);
    // Colour and intensity arrive multiplied; the candles name no colour, so this is the
    // intensity.
    EXPECT_FLOAT_EQ(l.color.x, 2);
  }
  // The flame is about 0.54 m from the eye and goes here instead of the list: (1, 0.5, 0.25) times
  // 1.5.
  EXPECT_NEAR(Distance(list.carried, Vec3{1.5f, 0.75f, 0.375f}), 0, 1e-5);
}


// The quad's centre sits one metre along the model's +X (its root node's offset).
Vec3 CentreOf(const MeshDraw& d) { return TransformPoint(d.world, {0, 0, 0}); }

TEST_F(RenderListTest, AModelIsPlacedByItsObjectItsRendererAndItsNode) {
  // Must exist before Load: it points the asset folder at the files in which Gather will look for
  // the model.
  QuadModelFiles files;
  Load(R"([{"name": "Shelf", "position": [10, 0, 0], "scale": [0.5, 0.5, 0.5], "components": [
    {"type": "MeshRenderer", "model": "models/Quad.glb", "offset": [0, 1, 0], "rotation": [0, 90, 0],
     "scale": [2, 1, 1], "tint": [1, 0.5, 0.5, 1], "castShadows": false}]}])");
  ASSERT_EQ(list.meshes.size(), 1u);
  const MeshDraw& d = list.meshes[0];
  // model (1,0,0) × scale 2 → (2,0,0); turned 90° about Y → (0,0,-2); offset → (0,1,-2);
  // the object's half scale → (0,0.5,-1), then its place.
  EXPECT_NEAR(Distance(CentreOf(d), {10, 0.5f, -1}), 0, 1e-4);
  // the square's 2 m sides: along the model's X, now along -Z at scale 2 × 0.5; Y at 0.5
  EXPECT_NEAR(d.boundsMax.z - d.boundsMin.z, 2, 1e-4);
  // The height of 2 m is scaled by 1 in the renderer and by 0.5 in the object.
  EXPECT_NEAR(d.boundsMax.y - d.boundsMin.y, 1, 1e-4);
  // The square is flat, and the quarter turn puts its flat side along X.
  EXPECT_NEAR(d.boundsMax.x - d.boundsMin.x, 0, 1e-4);
  EXPECT_EQ(d.tint, (Color{1, 0.5f, 0.5f, 1}));
  EXPECT_FALSE(d.castShadows);
  EXPECT_EQ(d.switchLight, Vec3{});  // no switch lamp
}

TEST_F(RenderListTest, OnlyShownRenderersAndTheNamedSubtreeAreDrawn) {
  QuadModelFiles files;
  struct Case {
    const char* renderer;
    size_t draws;
  } cases[] = {
      {R"({"type": "MeshRenderer", "model": "models/Quad.glb"})", 1},
      {R"({"type": "MeshRenderer", "model": "models/Quad.glb", "node": "Root"})", 1},   // Panel is below it
      {R"({"type": "MeshRenderer", "model": "models/Quad.glb", "node": "Panel"})", 1},
      {R"({"type": "MeshRenderer", "model": "models/Quad.glb", "node": "Nobody"})", 0},  // logged, not drawn
      {R"({"type": "MeshRenderer", "model": "models/Quad.glb", "enabled": false})", 0},
      {R"({"type": "MeshRenderer", "model": "models/Missing.glb"})", 0},  // logged, not drawn
      {R"({"type": "MeshRenderer"})", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.renderer);
    Load((std::string(R"([{"name": "A", "components": [)") + c.renderer + "]}]").c_str());
    EXPECT_EQ(list.meshes.size(), c.draws);
    // Otherwise the renderers of this case would still be there to be counted in the next one.
    w->UnloadScenes();
  }
  Load(R"([{"name": "Off", "active": false, "components": [{"type": "MeshRenderer", "model": "models/Quad.glb"}]}])");
  EXPECT_TRUE(list.meshes.empty());
  // The same node as the whole model: the node's own place in the model is kept.
  Load(R"([{"name": "B", "components": [{"type": "MeshRenderer", "model": "models/Quad.glb", "node": "Panel"}]}])");
  ASSERT_EQ(list.meshes.size(), 1u);
  // Panel has no offset of its own; the 1 comes from Root above it, which still counts when just
  // Panel is drawn.
  EXPECT_NEAR(Distance(CentreOf(list.meshes[0]), {1, 0, 0}), 0, 1e-5);
}

TEST_F(RenderListTest, TheSwitchLampFollowsItsLight) {
  QuadModelFiles files;
  Load(R"([{"name": "Lamp", "position": [0, 2, 0], "components": [{"type": "Light", "color": [1, 0.5, 0.25, 1], "intensity": 2}]},
    {"name": "Room", "components": [{"type": "MeshRenderer", "model": "models/Quad.glb", "switchLight": "Lamp"}]}])");
  ASSERT_EQ(list.meshes.size(), 1u);
  // The light's colour times its intensity: (1, 0.5, 0.25) times 2.
  EXPECT_NEAR(Distance(list.meshes[0].switchLight, {2, 1, 0.5f}), 0, 1e-5);
  Light& lamp = *w->Find("Lamp")->GetComponent<Light>();
  lamp.intensity = 0.5f;  // a flicker
  // The scene isn't loaded again: each Gather reads the light as it is now.
  list.Gather(w.world(), Vec3{});
  EXPECT_NEAR(Distance(list.meshes[0].switchLight, {0.5f, 0.25f, 0.125f}), 0, 1e-5);
  lamp.SetEnabled(false);  // switched off
  list.Gather(w.world(), Vec3{});
  // The intensity is still 0.5, but a disabled light gives nothing.
  EXPECT_EQ(list.meshes[0].switchLight, Vec3{});
}

TEST_F(RenderListTest, WhatIsBehindTheEyeIsCulledAndTheNearestIsDrawnFirst) {
  QuadModelFiles files;
  // The x of -1 cancels the root node's offset of +1, so the squares' centres lie straight ahead
  // of the eye or straight behind it.
  Load(R"([{"name": "Far", "position": [-1, 0, 12], "components": [{"type": "MeshRenderer", "model": "models/Quad.glb"}]},
    {"name": "Near", "position": [-1, 0, 3], "components": [{"type": "MeshRenderer", "model": "models/Quad.glb"}]},
    {"name": "Behind", "position": [-1, 0, -4], "components": [{"type": "MeshRenderer", "model": "models/Quad.glb"},
      {"type": "ShapeRenderer"}]},
    {"name": "Aside", "position": [30, 0, 3], "components": [{"type": "ShapeRenderer"}]},
    {"name": "Ahead", "position": [0, 0, 6], "components": [{"type": "ShapeRenderer"}]}])");
  EXPECT_EQ(list.meshes.size(), 3u);  // without a view nothing is culled
  EXPECT_EQ(list.shapes.size(), 3u);
  // An eye at the origin looking along +Z with a 60° view.
  Mat4 vp = Multiply(Perspective(60, 16.0f / 9, 0.1f, 50), ViewMatrix({}, Quat::Identity()));
  // Aside is left out as well: at a depth of 3 m this view reaches only about 3.1 m to each side,
  // and the shape stands at 30.
  list.Gather(w.world(), ViewVolume::FromViewProjection(vp, {}));
  ASSERT_EQ(list.meshes.size(), 2u);
  // Far comes first in the scene, so this order is by distance and not by listing.
  EXPECT_NEAR(CentreOf(list.meshes[0]).z, 3, 1e-4);
  EXPECT_NEAR(CentreOf(list.meshes[1]).z, 12, 1e-4);
  ASSERT_EQ(list.shapes.size(), 1u);
  EXPECT_NEAR(list.shapes[0].position.z, 6, 1e-4);
  // Too small to show at its distance: the far square (2.8 m across at 12 m) goes first.
  list.minApparentSize = 0.3f;
  list.Gather(w.world(), ViewVolume::FromViewProjection(vp, {}));
  // 2.8 m at 12 m is about 0.24, under the limit of 0.3; the near square has about 0.94.
  ASSERT_EQ(list.meshes.size(), 1u);
  EXPECT_NEAR(CentreOf(list.meshes[0]).z, 3, 1e-4);
}

TEST_F(RenderListTest, AnOutlineTakesTheModelsOfItsTreeToo) {
  QuadModelFiles files;
  // The key has nothing of its own to draw, so what its outline takes comes from the children. At
  // z = -20 the whole tree is behind the eye of the second Gather.
  Load(R"([{"name": "Key", "position": [0, 0, -20], "components": [{"type": "Outline"}], "children": [
    {"name": "Bow", "components": [{"type": "MeshRenderer", "model": "models/Quad.glb"}]},
    {"name": "Shine", "components": [{"type": "ShapeRenderer", "shape": 1}]}]}])");
  ASSERT_EQ(list.outlines.size(), 1u);
  EXPECT_EQ(list.outlines[0].meshCount, 1u);
  EXPECT_EQ(list.outlines[0].shapeCount, 1u);
  // Culled from the view, its rim still has what it needs.
  Mat4 vp = Multiply(Perspective(60, 1, 0.1f, 50), ViewMatrix({}, Quat::Identity()));
  list.Gather(w.world(), ViewVolume::FromViewProjection(vp, {}));
  EXPECT_TRUE(list.meshes.empty());
  // The outline keeps its own list of meshes, which the view doesn't thin out.
  EXPECT_EQ(list.outlineMeshes.size(), 1u);
}

}  // namespace
}  // namespace wm::test
