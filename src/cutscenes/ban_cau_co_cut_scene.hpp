#pragma once
// BanCauCoCutScene: the spirits speak through the Ouija table, each time its
// object is switched on (the table switches it on when it is complete). While its
// timeline plays the player and the game manager are off and the manager's
// sounds are paused; then they come back and the cutscene object goes off.
#include "platform/core/engine.hpp"

class BanCauCoCutScene : public wm::Component {
  WM_COMPONENT(BanCauCoCutScene, wm::Component)
 public:
  wm::Ref<wm::GameObject> cutScene;
  float cutSceneTime = 0;  // the timeline's, read when created; 0 without one

  // For its skip button: finishes on the next frame (the timeline stops with its object).
  void SkipCutScene();

 protected:
  void OnCreated() override;
  void OnEnabled() override;

 private:
  wm::Routine Finish(float wait);
  bool m_playing = false;
  bool m_skipping = false;  // a skip is finishing it: more presses change nothing
};
