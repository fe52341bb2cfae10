/*
 * Polls the keyboard each frame and calls the same player actions as the on-screen buttons. Both
 * references are taken on the first frame, and a missing one silences only the keys that need it.
 */
#include "player/input/key_board_control.hpp"

#include "core/game_constant.hpp"
#include "core/load_scene.hpp"
#include "platform/app/input.hpp"
#include "player/player_controller.hpp"

WM_REGISTER_COMPONENT(KeyBoardControl) { r.Field("speed", &KeyBoardControl::speed); }

void KeyBoardControl::OnFirstFrame() {
  characterController = GetGameObject().GetComponent<wm::CharacterController>();
  playerController = GetGameObject().GetComponent<PlayerController>();
}

void KeyBoardControl::OnFrame() {
  using wm::Input;
  using wm::Key;
  wm::Vec3 axes{Input::GetAxis("Horizontal"), 0, Input::GetAxis("Vertical")};
  wm::CharacterController* controller = characterController.Get();
  // Rotating the axes makes the walk follow the body's facing. At speed 2 and a frame of 0.02 s,
  // one full axis moves the body 0.04 units.
  if (controller && axes != wm::Vec3{}) controller->Move(GetTransform().Rotation() * axes * (speed * wm::Time::DeltaTime()));

  if (PlayerController* player = playerController.Get()) {
    if (Input::GetKeyDown(Key::LeftControl)) {
      if (player->characterState == CharacterState::Stand) player->SetPlayerCrouchState();
      else player->SetPlayerStandState();
    }
    if (Input::GetKeyDown(Key::F)) player->UseItem();
    if (Input::GetKeyDown(Key::G)) player->DropItem();
  }
  if (Input::GetKeyDown(Key::L)) {
    if (LoadScene* loader = LoadScene::Instance()) loader->Load(GameConstant::name_GamePlay);
  }
}
