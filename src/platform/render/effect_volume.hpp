#pragma once
// EffectVolume: a screen effect (a tint and a vignette) blended over the view by `weight`.
// Game code may push the weight past the ends (the death effect grows without a cap);
// the blend reads it clamped to 0..1.
#include "platform/core/engine.hpp"

namespace wm {

class EffectVolume : public Component {
  WM_COMPONENT(EffectVolume, Component)
 public:
  float weight = 1.0f;
  int priority = 0;  // the higher blends over the lower
  Color tint{1, 1, 1, 0};  // alpha: strength at full weight
  float vignette = 0.0f;   // 0..1 at full weight

  // What the view receives: the clamped weight while the volume is on, else 0.
  float BlendWeight() const { return IsActiveAndEnabled() ? Clamp01(weight) : 0.0f; }
};

}  // namespace wm
