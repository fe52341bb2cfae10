#pragma once
// GraphicsSetting: the quality choice, one toggle a level (index = level). The
// level goes to the engine at once, which changes how far the night lets the
// player see, and is stored in "IDGraphicsQuality".
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/ui/widgets.hpp"
#include "ui/widget_bindings.hpp"

class GraphicsSetting : public wm::Component {
  WM_COMPONENT(GraphicsSetting, wm::Component)
 public:
  std::vector<wm::Ref<wm::Toggle>> toggles;
  int idGraphicsQuality = 0;

  void ApplyGraphics(int id);
  void OnCheckGraphicsQuality();

 protected:
  void OnCreated() override;
  void OnEnabled() override;

 private:
  WidgetBindings m_widgets;
};
