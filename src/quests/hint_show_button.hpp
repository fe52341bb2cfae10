#pragma once
// HintShowButton: the mark on the hint button. It lights up when a hint group
// becomes active and goes out when the hint screen is opened.
#include "platform/core/engine.hpp"

class HintShowButton : public wm::Component {
  WM_COMPONENT(HintShowButton, wm::Component)
 public:
  wm::Ref<wm::GameObject> notifyIcon;

 protected:
  void OnCreated() override;

 private:
  wm::Subscriptions m_subs;
};
