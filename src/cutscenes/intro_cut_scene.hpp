#pragma once
// IntroCutScene: the night drive that ends in the crash, played when its object
// is switched on for a new run. When the video ends, or the player presses the
// skip button, which has exactly the same effect: the walking music fades in, the
// skip button goes, the black-screen narration starts, the play time starts
// from 0 and the object switches itself off.
#include "platform/anim/video_player.hpp"
#include "platform/core/engine.hpp"

class IntroCutScene : public wm::Component {
  WM_COMPONENT(IntroCutScene, wm::Component)
 public:
  wm::Ref<wm::VideoPlayer> videoIntro;
  wm::Ref<wm::GameObject> skipBtn;      // carries a Button
  wm::Ref<wm::GameObject> blackScreen;  // the narration that follows
  // Not used by its steps: the narration switches them on.
  wm::Ref<wm::GameObject> subText, player, gameUI, littleGirl;

  // The skip button's action: the video's end, now.
  void SkipIntro();

 protected:
  void OnFirstFrame() override;

 private:
  void OnVideoEnd();
  wm::Subscriptions m_subs;
  bool m_ended = false;
};
