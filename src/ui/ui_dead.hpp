#pragma once
// UIDead: the death screen's give-up flow. Giving up asks first; confirming
// plays the game-over cutscene and reports "player_die".
#include "platform/core/engine.hpp"
#include "platform/ui/widgets.hpp"
#include "ui/widget_bindings.hpp"

class UIDead : public wm::Component {
  WM_COMPONENT(UIDead, wm::Component)
 public:
  wm::Ref<wm::Button> CancleBtn, BackToDeadUIBtn, QuitToMainMenu;
  wm::Ref<wm::GameObject> ConfirmObj, DeadUI;

  void ShowConfirmPopup();
  void ShowDeadUI();
  void GameOver();

 protected:
  void OnCreated() override;

 private:
  WidgetBindings m_widgets;
};
