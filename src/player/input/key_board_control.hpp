#pragma once
// KeyBoardControl (on the player): the player's actions from keys and controller buttons
// (PlayerActions, rebindable), in play only (not paused, not in the death turn):
//   Use     on what is under the screen centre now: use or grab it, hide in an aimed-at
//           bed; in a bed, get out
//   Drop    drop the carried item
//   Crouch  crouch and stand (refused inside a low wall gap); a press toggles, or with
//           the "hold to crouch" setting the posture follows the key
//   Hint    the hints screen, as its button does
//   L       load the house through the scene loader, when there is one (a test key)
// Walking and looking are PlayerController's (keys, sticks and the touch controls).
#include "platform/core/engine.hpp"

class PlayerController;

class KeyBoardControl : public wm::Component {
  WM_COMPONENT(KeyBoardControl, wm::Component)
 protected:
  // Takes PlayerController and defines the actions.
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  wm::Ref<PlayerController> playerController;
};
