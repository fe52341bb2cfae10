#pragma once
// EnvironmentSound: the scene's noise-position relay, read by the zombie.
#include "platform/core/engine.hpp"

class EnvironmentSound : public wm::Component {
  WM_COMPONENT(EnvironmentSound, wm::Component)
 public:
  static inline wm::Ref<EnvironmentSound> _instance;
  wm::Vec3 soundPosition;
  bool isFirst = false;
  // Moves the relayed position while a noise is pending.
  void GetPositionSound(wm::Vec3 pos) {
    if (isFirst) soundPosition = pos;
  }

 protected:
  void OnCreated() override {
    isFirst = false;
    _instance = this;
  }
};
