#pragma once
// KeyBoardControl (on the player): keyboard controls for testing on a desktop.
//   W A S D / arrows  walk (in addition to the joystick), `speed` m/s along the body's facing
//   Left Control      crouch when standing, else stand (refused inside a low wall gap)
//   F / G             use the aimed-at object / drop the carried item
//   L                 load the house through the scene loader, when there is one
#include "platform/core/engine.hpp"
#include "platform/physics/components/character_controller.hpp"

class PlayerController;

class KeyBoardControl : public wm::Component {
  WM_COMPONENT(KeyBoardControl, wm::Component)
 public:
  float speed = 2;

 protected:
  // Takes the body's collision controller and PlayerController.
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  wm::Ref<wm::CharacterController> characterController;
  wm::Ref<PlayerController> playerController;
};
