#pragma once
// SliderSensitivity: the look-sensitivity slider. Each change is stored in
// "Sensitivity" and announced, so the player turns at the new speed next frame.
#include "platform/core/engine.hpp"
#include "platform/ui/widgets.hpp"
#include "ui/widget_bindings.hpp"

class SliderSensitivity : public wm::Component {
  WM_COMPONENT(SliderSensitivity, wm::Component)
 public:
  wm::Ref<wm::Slider> slider;
  static inline wm::Signal<float> OnSetSensitivity;
  void SetSensitivity(float value);

 protected:
  void OnCreated() override;

 private:
  WidgetBindings m_widgets;
};
