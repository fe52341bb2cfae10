#pragma once
// Light: a lamp of the scene. Switching it off is switching the component off.
#include "platform/core/engine.hpp"

namespace wm {

enum class LightType : int32_t { Directional = 0, Point = 1, Spot = 2 };

class Light final : public Component {
  WM_COMPONENT(Light, Component)
 public:
  LightType lightType = LightType::Point;  // not "type": that key names the component in scene files
  Color color;
  float intensity = 1.0f;  // 0 is dark; above 1 overbright (lightning flashes use 3)
  float range = 10.0f;     // metres; point and spot lights only
  float spotAngle = 30.0f; // degrees, full cone; spot lights only

  // Whether it lights anything now: on, in an active object, with some intensity.
  bool IsLit() const { return IsActiveAndEnabled() && intensity > 0; }
};

}  // namespace wm
