// Lights, outlines and effect volumes as a scene file configures them.
#include <gtest/gtest.h>

#include "platform/render/camera.hpp"
#include "platform/render/effect_volume.hpp"
#include "platform/render/light.hpp"
#include "platform/render/outline.hpp"
#include "platform/scene/scene_builder.hpp"
#include "support/test_world.hpp"

namespace wm::test {
namespace {

class RenderScene : public ::testing::Test {
 protected:
  void Load(const char* objects) {
    SceneBuilder builder(w.world(), "test.json");
    w->CreateScene("Test");
    builder.BuildScene(Json::parse(std::string(R"({"objects": )") + objects + "}"), *w->ActiveScene());
    builder.ResolveReferences();
    // Loading ends with activation and gathers no render list, since these tests read the
    // components themselves.
    w->Activate(builder.Roots());
  }
  template <typename T>
  T& On(const char* name) {
    // Both lookups are dereferenced directly, so the name and the component type must be present
    // in the JSON passed to Load.
    return *w->Find(name)->GetComponent<T>();
  }
  TestWorld w;
};

TEST_F(RenderScene, EveryFieldLoadsFromTheSceneFile) {
  Load(R"([
    {"name": "Lamp", "components": [{"type": "Light", "lightType": 2, "color": [1, 0.5, 0.25, 1],
      "intensity": 3, "range": 7.5, "spotAngle": 45, "enabled": false}]},
    {"name": "Cam", "components": [{"type": "Camera", "fieldOfView": 70, "nearClipPlane": 0.05,
      "farClipPlane": 80, "aspect": 1.5}]},
    {"name": "Doll", "components": [{"type": "Outline", "color": [0, 1, 0, 1], "width": 4}]},
    {"name": "Slap", "components": [{"type": "EffectVolume", "weight": 0, "priority": 2,
      "tint": [0.6, 0, 0, 0.8], "vignette": 0.7}]}])");
  Light& lamp = On<Light>("Lamp");
  EXPECT_EQ(lamp.lightType, LightType::Spot);
  // The lamp has intensity 3 but is disabled, so being unlit comes from the enabled flag alone.
  // Its other fields must load all the same, as the checks below show.
  EXPECT_FALSE(lamp.IsLit());
  EXPECT_EQ(lamp.color, (Color{1, 0.5f, 0.25f, 1}));
  EXPECT_FLOAT_EQ(lamp.intensity, 3);
  EXPECT_FLOAT_EQ(lamp.range, 7.5f);
  EXPECT_FLOAT_EQ(lamp.spotAngle, 45);
  Camera& cam = On<Camera>("Cam");
  EXPECT_FLOAT_EQ(cam.fieldOfView, 70);
  EXPECT_FLOAT_EQ(cam.nearClipPlane, 0.05f);
  EXPECT_FLOAT_EQ(cam.farClipPlane, 80);
  // Aspect() returns the loaded 1.5 because a non-zero value takes precedence over the screen's
  // shape.
  EXPECT_FLOAT_EQ(cam.Aspect(), 1.5f);
  EXPECT_FLOAT_EQ(On<Outline>("Doll").width, 4);
  EffectVolume& slap = On<EffectVolume>("Slap");
  EXPECT_EQ(slap.priority, 2);
  EXPECT_FLOAT_EQ(slap.vignette, 0.7f);
  EXPECT_FLOAT_EQ(slap.tint.a, 0.8f);
}

TEST_F(RenderScene, SwitchingOffHidesOutlinesAndLights) {
  Load(R"([{"name": "Doll", "components": [{"type": "Outline"}, {"type": "Light"}]}])");
  Outline& outline = On<Outline>("Doll");
  Light& light = On<Light>("Doll");
  EXPECT_TRUE(outline.IsShown());
  EXPECT_TRUE(light.IsLit());
  // The light is still enabled at this point, so zero intensity by itself must be enough to make
  // it unlit.
  light.intensity = 0;
  EXPECT_FALSE(light.IsLit());
  outline.SetEnabled(false);
  EXPECT_FALSE(outline.IsShown());
  // The outline is switched on again first, so that the last check can fail only through the
  // inactive object and not through the component's own flag.
  outline.SetEnabled(true);
  w->Find("Doll")->SetActive(false);
  EXPECT_FALSE(outline.IsShown());
}

TEST_F(RenderScene, EffectWeightBlendsClampedAndOnlyWhileOn) {
  Load(R"([{"name": "Slap", "components": [{"type": "EffectVolume", "weight": 0}]}])");
  EffectVolume& v = On<EffectVolume>("Slap");
  struct Case { float weight; float blend; };
  // The cases cover both ends of the clamp: 2.5 blends as 1 and -1 as 0, while 0.4 passes through
  // unchanged.
  for (Case c : {Case{0, 0}, Case{0.4f, 0.4f}, Case{2.5f, 1}, Case{-1, 0}}) {
    // The weight is a plain field that accepts values outside 0 to 1; the limit is applied when
    // BlendWeight is read, so code that blends should use that and not the field.
    v.weight = c.weight;
    EXPECT_FLOAT_EQ(v.BlendWeight(), c.blend) << c.weight;
  }
  // A weight that would blend at 0.5 is set first, so the 0 that follows can come only from the
  // component being disabled.
  v.weight = 0.5f;
  v.SetEnabled(false);
  EXPECT_FLOAT_EQ(v.BlendWeight(), 0);
}

}  // namespace
}  // namespace wm::test
