#pragma once
// UIHightScore: the best-times popup. One tab a scored mode; opening it
// switches the Easy tab on.
#include "ui/ui_base.hpp"

class UIHightScore : public UIBase {
  WM_COMPONENT(UIHightScore, UIBase)
 public:
  wm::Ref<wm::Toggle> btnEasyMode;
  // The platform's own leaderboard screen (optional).
  wm::Ref<wm::Button> btnPlatformBoard;

  static inline wm::Signal<> OnHidePopup;

  void OnClose() override;

 protected:
  void OnCreated() override;
};
