#pragma once
// SliderJoystickSize: the joystick-size slider, stored in "JoystickSize" and
// announced to the in-game interface.
#include "platform/core/engine.hpp"
#include "platform/ui/widgets.hpp"
#include "ui/widget_bindings.hpp"

class SliderJoystickSize : public wm::Component {
  WM_COMPONENT(SliderJoystickSize, wm::Component)
 public:
  wm::Ref<wm::Slider> slider;
  static inline wm::Signal<float> OnSetJoystickSize;
  void SetJoystickSize(float value);

 protected:
  void OnCreated() override;

 private:
  WidgetBindings m_widgets;
};
