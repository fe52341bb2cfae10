#pragma once
// Values copied into the preferences on the first start (see FirstRunDefaults).
// `Language` is not read: the language comes from the device.
#include <string>

#include "platform/core/reflect.hpp"

struct InitDefaultData {
  WM_RECORD(InitDefaultData)
  int GraphicMode = 0;
  std::string Language;
  float MusicVolume = 0;
  float SoundVolume = 0;
  float Sensitivity = 0;
  float Joystick = 0;
  int LifePoint = 0;
};
