#pragma once
// ButtonSound: interface sounds by name. A click of the button on its own object plays
// `buttonSoundName`; `PlayButtonStartSound` is there for start buttons wired in code.
// Both go through the audio manager's general play (fades on; they matter for music only).
#include <string>

#include "platform/core/engine.hpp"
#include "platform/ui/widgets.hpp"

class ButtonSound : public wm::Component {
  WM_COMPONENT(ButtonSound, wm::Component)
 public:
  std::string buttonSoundName = "ButtonClick";
  std::string buttonPlaySoundName = "ButtonStart";

  void PlayButtonSound();
  void PlayButtonStartSound();

 protected:
  // Hooks the click of the button on this object, when there is one.
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  wm::Subscriptions m_subs;
};
