#pragma once
// Auththentic: labels the sign-in button "SignOut" or "Connect" by the sign-in
// state, and shows its two hint labels only while signed out.
#include "platform/core/engine.hpp"
#include "platform/ui/widgets.hpp"

class Auththentic : public wm::Component {
  WM_COMPONENT(Auththentic, wm::Component)
 public:
  wm::Ref<wm::Label> txtSave, txtConnect;

 protected:
  void OnFrame() override;
};
