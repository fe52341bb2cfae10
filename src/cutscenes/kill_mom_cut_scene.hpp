#pragma once
// KillMomCutScene: Mom's kill, played each time its object is switched on. The game manager
// and the boss are switched off while its timeline plays at the player's spot; then play
// comes back and the run goes on to the end-of-game screen (isGameOver: the game-over
// cutscene that GameManager switches on) or to the death screen, and the object switches
// itself off, ready to be switched on again.
#include "platform/core/engine.hpp"

class KillMomCutScene : public wm::Component {
  WM_COMPONENT(KillMomCutScene, wm::Component)
 public:
  // --- configuration ---
  bool isGameOver = false;
  wm::Ref<wm::GameObject> cutScene;  // carries the Timeline; moved to the player

  // --- set each time it starts ---
  wm::Ref<wm::GameObject> player;
  wm::Ref<wm::GameObject> boss;
  float cutSceneTime = 0;  // the timeline's duration; 0 without one (ends next frame)

 protected:
  void OnEnabled() override;

 private:
  wm::Routine Finish(float wait);
};
