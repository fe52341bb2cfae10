#pragma once
// BrightnessFirstStart (on the main menu): on the first start in a window, before the
// player has chosen a brightness, shows the brightness screen over the menu.
#include "platform/core/engine.hpp"

class BrightnessFirstStart : public wm::Component {
  WM_COMPONENT(BrightnessFirstStart, wm::Component)
 public:
  wm::Ref<wm::GameObject> screen;

 protected:
  void OnFirstFrame() override;
};
