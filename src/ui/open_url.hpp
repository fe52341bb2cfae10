#pragma once
// OpenUrl: a button that opens a configured web link in the browser.
#include <string>

#include "platform/core/engine.hpp"
#include "platform/ui/widgets.hpp"
#include "ui/widget_bindings.hpp"

class OpenUrl : public wm::Component {
  WM_COMPONENT(OpenUrl, wm::Component)
 public:
  std::string linkToOpen;
  wm::Ref<wm::Button> btnMain;

  void OpenInWeb();

 protected:
  void OnCreated() override;

 private:
  WidgetBindings m_widgets;
};
