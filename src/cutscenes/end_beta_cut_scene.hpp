#pragma once
// EndBetaCutScene: the ending video (the two of them walking away at dawn), each
// time its object is switched on (the ritual-room lock does it). The boss, the
// player and the game manager are off and the music stops while it plays; at the
// video's end they come back, the object switches itself off and OnEndingCutScene
// tells the game manager the run is over.
#include "platform/anim/video_player.hpp"
#include "platform/core/engine.hpp"

class EndBetaCutScene : public wm::Component {
  WM_COMPONENT(EndBetaCutScene, wm::Component)
 public:
  static inline wm::Signal<> OnEndingCutScene;

  wm::Ref<wm::GameObject> cutScene;
  wm::Ref<wm::VideoPlayer> videoEnding;
  wm::Ref<wm::GameObject> boss;  // set when it starts, when the scene has one

 protected:
  void OnEnabled() override;

 private:
  void OnVideoEnd();
  wm::Subscriptions m_subs;  // the video's end, subscribed at the first start
};
