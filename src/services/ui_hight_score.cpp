/*
 * Sets up the best-times popup once at creation; closing it runs the base class's close first and
 * then raises OnHidePopup, on which the main menu shows its side panels again.
 */
#include "services/ui_hight_score.hpp"

#include "services/game_services_manager.hpp"

WM_REGISTER_COMPONENT(UIHightScore) {
  r.Field("btnEasyMode", &UIHightScore::btnEasyMode).Field("btnPlatformBoard", &UIHightScore::btnPlatformBoard);
}

void UIHightScore::OnCreated() {
  BindClose();
  m_widgets.Add(btnPlatformBoard.Get(), &wm::Button::onClick, [] { GameServicesManager::Instance().ShowLeaderboardUI(); });
  if (auto* t = btnEasyMode.Get()) t->SetIsOn(true);
}

void UIHightScore::OnClose() {
  UIBase::OnClose();
  OnHidePopup.Raise();
}
