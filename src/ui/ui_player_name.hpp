#pragma once
// UIPlayerName: the local profile's name, typed once. A refused name (empty,
// too long, control characters) is explained and nothing is stored; skipping
// keeps the name of the system's user.
#include "ui/ui_base.hpp"

class UIPlayerName : public UIBase {
  WM_COMPONENT(UIPlayerName, UIBase)
 public:
  wm::Ref<wm::InputField> inputName;
  wm::Ref<wm::Button> btnConfirm;
  wm::Ref<wm::Label> txtMessage;

  // True when stored (and the popup closed).
  bool Confirm();

 protected:
  void OnCreated() override;
};
