#pragma once
// BlackScreenCutScene: the narration after the crash, over a black screen with
// subtitles. Its narration starts when the object first comes on; when the
// narration has played out, the player, the HUD and Lily come on, the subtitles
// end and the object switches itself off.
#include "platform/audio/components/audio_source.hpp"
#include "platform/core/engine.hpp"

class SubTextControl;

class BlackScreenCutScene : public wm::Component {
  WM_COMPONENT(BlackScreenCutScene, wm::Component)
 public:
  wm::Ref<wm::AudioSource> audioSource;  // the narration
  wm::Ref<wm::GameObject> player, gameUI, littleGirl;
  wm::Ref<SubTextControl> subTextControl;

 protected:
  void OnEnabled() override;
  void OnFrame() override;

 private:
  bool m_started = false;
};
