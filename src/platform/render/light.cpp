/*
 * Binds Light's public data to the key names that component records are read by.
 */
#include "platform/render/light.hpp"

namespace wm {

WM_REGISTER_COMPONENT(Light) {
  r.Field("lightType", &Light::lightType)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle);
}

}  // namespace wm
