/*
 * Connects the Button on the same object to Perform, which looks up the current GameManager and
 * runs the operation selected in `action`.
 */
#include "core/game_manager_button.hpp"

#include "core/game_manager.hpp"

WM_REGISTER_COMPONENT(GameManagerButton) { r.Field("action", &GameManagerButton::action); }

void GameManagerButton::OnCreated() {
  auto* button = GetGameObject().GetComponent<wm::Button>();
  if (!button) {
    // Without a Button there is no click to listen to; the component stays idle, though Perform
    // can still be called directly.
    wm::Log::Error("GameManagerButton on '{}' has no Button", GetGameObject().Path());
    return;
  }
  m_subs.Add(button->onClick, [this] { Perform(); });
}

void GameManagerButton::OnDestroyed() { m_subs.Reset(); }

void GameManagerButton::Perform() const {
  GameManager* gm = GameManager::_instance.Get();
  // No manager may be alive, for example between scenes; the press is then dropped.
  if (!gm) return;
  switch (action) {
    case Action::ShowPauseGameUI: gm->ShowPauseGameUI(); break;
    case Action::ResumeGame: gm->ResumeGame(); break;
    case Action::ShowHintUI: gm->ShowHintUI(); break;
    case Action::QuitToMainMenu: gm->QuitToMainMenu(false); break;
    case Action::SaveAndQuitToMainMenu: gm->QuitToMainMenu(true); break;
    case Action::ShowPopupConfirm: gm->ShowPopupConfirmUI(true); break;
    case Action::HidePopupConfirm: gm->ShowPopupConfirmUI(false); break;
    case Action::GetLifePoint: gm->GetLifePoint(); break;
    case Action::UseLifePoint: gm->UseLifePoint(); break;
  }
}
