/*
 * Binds EffectVolume's public data to the key names that component records are read by.
 */
#include "platform/render/effect_volume.hpp"

namespace wm {

WM_REGISTER_COMPONENT(EffectVolume) {
  r.Field("weight", &EffectVolume::weight)
      .Field("priority", &EffectVolume::priority)
      .Field("tint", &EffectVolume::tint)
      .Field("vignette", &EffectVolume::vignette);
}

}  // namespace wm
