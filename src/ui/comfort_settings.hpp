#pragma once
// ComfortSettings: announces that a control or comfort preference (ControlPrefs) changed,
// so the player, the camera and the screens read it again.
#include "platform/core/engine.hpp"

struct ComfortSettings {
  static inline wm::Signal<> OnChanged;
};
