/*
 * Swaps two objects of the death screen: one button shows the confirmation in place of DeadUI,
 * another goes back, and the third confirms. Objects that are not set are skipped.
 */
#include "ui/ui_dead.hpp"

#include "core/game_constant.hpp"
#include "core/game_manager.hpp"
#include "services/analytics_tracking.hpp"

WM_REGISTER_COMPONENT(UIDead) {
  r.Field("CancleBtn", &UIDead::CancleBtn).Field("BackToDeadUIBtn", &UIDead::BackToDeadUIBtn);
  r.Field("QuitToMainMenu", &UIDead::QuitToMainMenu).Field("ConfirmObj", &UIDead::ConfirmObj).Field("DeadUI", &UIDead::DeadUI);
}

void UIDead::OnCreated() {
  m_widgets.Add(CancleBtn.Get(), &wm::Button::onClick, [this] { ShowConfirmPopup(); });
  m_widgets.Add(BackToDeadUIBtn.Get(), &wm::Button::onClick, [this] { ShowDeadUI(); });
  m_widgets.Add(QuitToMainMenu.Get(), &wm::Button::onClick, [this] { GameOver(); });
}

void UIDead::ShowConfirmPopup() {
  if (auto* o = ConfirmObj.Get()) o->SetActive(true);
  if (auto* o = DeadUI.Get()) o->SetActive(false);
}

void UIDead::ShowDeadUI() {
  if (auto* o = ConfirmObj.Get()) o->SetActive(false);
  if (auto* o = DeadUI.Get()) o->SetActive(true);
}

// DeadUI is not touched here: ShowConfirmPopup has already hidden it when the player comes that
// way, so only the confirmation is left to hide.
void UIDead::GameOver() {
  if (auto* o = ConfirmObj.Get()) o->SetActive(false);
  if (GameManager* gm = GameManager::_instance.Get()) gm->ShowCutSceneGameOver();
  // Reported even when there is no game manager to play the cutscene.
  AnalyticsTracking::TrackEvent(GameConstant::PlayerDie);
}
