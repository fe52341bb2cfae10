#pragma once
// UICredits: the credits popup; closing it only hides it.
#include "ui/ui_base.hpp"

class UICredits : public UIBase {
  WM_COMPONENT(UICredits, UIBase)
 public:
  void OnClose() override { UIBase::OnClose(); }
};
