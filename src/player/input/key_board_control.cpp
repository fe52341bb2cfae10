/*
 * Polls the action map once a frame and turns presses into calls on the PlayerController beside
 * it. Posture, use and drop stop during pause, death and the turn toward an attacker, while the
 * hint goes through the real button's click and so runs whatever that button is wired to.
 */
#include "player/input/key_board_control.hpp"

#include "core/game_constant.hpp"
#include "core/game_manager.hpp"
#include "core/load_scene.hpp"
#include "core/prefs.hpp"
#include "platform/app/action_map.hpp"
#include "platform/app/input.hpp"
#include "player/input/player_actions.hpp"
#include "player/player_controller.hpp"
#include "ui/control_prefs.hpp"

WM_REGISTER_COMPONENT(KeyBoardControl) {}

void KeyBoardControl::OnFirstFrame() {
  playerController = GetGameObject().GetComponent<PlayerController>();
  PlayerActions::Install(GetWorld());
}

void KeyBoardControl::OnFrame() {
  using wm::Input;
  const wm::ActionMap& actions = PlayerActions::Install(GetWorld());
  GameManager* gm = GameManager::_instance.Get();
  // Without a GameManager there is no pause or death to respect, so play counts as running.
  const bool playing = !gm || (!gm->isGamePause && !gm->isPlayerDead);
  PlayerController* player = playerController.Get();
  if (player && playing && !player->IsTurningTowardAttacker()) {
    const bool crouched = player->characterState != CharacterState::Stand;
    if (Prefs::IntToBool(Prefs::GetInt(ControlPrefs::CrouchHold, 0))) {
      // Acts only while key and posture disagree. A stand refused in a wall gap leaves them
      // disagreeing, so it is tried again each frame until the player is out.
      if (actions.Held(PlayerActions::Crouch) != crouched && !player->isHiding)
        crouched ? player->SetPlayerStandState() : player->SetPlayerCrouchState();
    } else if (actions.Down(PlayerActions::Crouch) && !player->isHiding) {
      crouched ? player->SetPlayerStandState() : player->SetPlayerCrouchState();
    }
    if (actions.Down(PlayerActions::Use)) player->UseAimed();
    if (actions.Down(PlayerActions::Drop)) player->DropItem();
  }
  if (gm && playing && actions.Down(PlayerActions::Hint)) {
    // A hidden game UI means no click, even if the button exists.
    if (wm::GameObject* panel = gm->GameUI.Get(); panel && panel->ActiveInHierarchy())
      if (wm::GameObject* hint = panel->Find("HintButton"))
        if (auto* button = hint->GetComponent<wm::Button>()) button->Click();
  }
  if (Input::GetKeyDown(wm::Key::L)) {
    if (LoadScene* loader = LoadScene::Instance()) loader->Load(GameConstant::name_GamePlay);
  }
}
