#pragma once
// SceneLook: how a scene's night looks, read from the scene file's `settings.look`:
//   skyColor       Color, what shows where nothing is drawn
//   ambient        Color, the floor of light no surface falls below (darkness stays legible)
//   moonDirection  Vec3, towards the moon (normalised when read)
//   moonColor      Color, its light on surfaces facing it
//   fogColor       Color, what the far rooms fade into
//   fogDensity     per metre, exponential (the quality level may thicken it)
//   lampColor      Color, the carried lamp's light (colour × intensity)
//   lampAngle      degrees, the carried lamp's full cone
//   exposure       scales all light before tone mapping
// Every member is optional; a missing one keeps its default.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/math.hpp"

namespace wm {

struct SceneLook {
  // Linear light, before exposure and tone mapping: a dim blue-grey moon, a faint cold bounce,
  // a warm lamp in the hand.
  Vec3 skyColor{0.004f, 0.005f, 0.008f};
  Vec3 ambient{0.035f, 0.04f, 0.05f};
  Vec3 moonDirection = Vec3{0.3f, 1.0f, 0.2f}.Normalized();
  Vec3 moonColor{0.06f, 0.07f, 0.1f};
  Vec3 fogColor{0.004f, 0.005f, 0.008f};
  float fogDensity = 0.06f;
  Vec3 lampColor{1.6f, 1.25f, 0.85f};
  float lampAngle = 50;
  float exposure = 1;

  // From a scene's settings; throws ContentError naming `file` and the member that is wrong.
  static SceneLook FromSettings(const nlohmann::json& settings, const std::string& file);
};

}  // namespace wm
