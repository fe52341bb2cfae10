#pragma once
// UIBase: a popup with a close button. OnClose hides the popup's own object;
// popups that tell the menu override it. The close button is bound when the
// component is created (the settings popup binds it when it starts).
#include "platform/core/engine.hpp"
#include "platform/ui/widgets.hpp"
#include "ui/widget_bindings.hpp"

class UIBase : public wm::Component {
  WM_COMPONENT(UIBase, wm::Component)
 public:
  wm::Ref<wm::Button> btnClose;

  virtual void OnClose();

 protected:
  void OnCreated() override;
  void BindClose();
  // The popup's handlers on its own buttons and toggles.
  WidgetBindings m_widgets;
};
