#pragma once
// Binds the Button on its object to one GameManager operation, so scenes and
// prefabs wire the pause, resume, hint, quit and confirm buttons in data. The
// press goes to GameManager::_instance at the moment of the click.
#include <cstdint>

#include "platform/core/engine.hpp"
#include "platform/ui/widgets.hpp"

class GameManagerButton : public wm::Component {
  WM_COMPONENT(GameManagerButton, wm::Component)
 public:
  enum class Action : int32_t {
    ShowPauseGameUI = 0,
    ResumeGame = 1,
    ShowHintUI = 2,
    QuitToMainMenu = 3,         // without saving
    SaveAndQuitToMainMenu = 4,  // saves first in the house
    ShowPopupConfirm = 5,
    HidePopupConfirm = 6,
    GetLifePoint = 7,
    UseLifePoint = 8,
  };
  Action action = Action::ShowPauseGameUI;

  // Runs the action now (what a click does).
  void Perform() const;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  wm::Subscriptions m_subs;
};
