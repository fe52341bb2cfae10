#pragma once
// BrightnessScreen: "turn the brightness up until the mark is just visible". A dark mark
// on black, drawn as the renderer's brightness would show it, and a slider that sets the
// brightness (stored, applied to the scene at once). Done stores that it was chosen.
// Shown on the first start with a window (BrightnessFirstStart), and from Settings' Controls.
#include "platform/core/engine.hpp"
#include "platform/ui/widgets.hpp"
#include "ui/widget_bindings.hpp"

class BrightnessScreen : public wm::Component {
  WM_COMPONENT(BrightnessScreen, wm::Component)
 public:
  // The mark's grey at brightness 1: below what most screens show in a dark room.
  static constexpr float kMarkLevel = 0.035f;
  wm::Ref<wm::Slider> slider;
  wm::Ref<wm::Image> mark;
  wm::Ref<wm::Button> doneButton;

 protected:
  void OnCreated() override;
  void OnEnabled() override;

 private:
  void Show(float brightness);
  WidgetBindings m_widgets;
};
