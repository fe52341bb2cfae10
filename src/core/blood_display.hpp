#pragma once
// Blood decals: the scene flag isDisableBlood switches the object off.
// isDisplay mirrors the blood option of the mode screen (missing: on); nothing
// applies it yet.
#include "platform/core/engine.hpp"

class BloodDisplay : public wm::Component {
  WM_COMPONENT(BloodDisplay, wm::Component)
 public:
  bool isDisableBlood = false;
  bool isDisplay = true;

 protected:
  void OnCreated() override;
  void OnFrame() override;
};
