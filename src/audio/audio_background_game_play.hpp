#pragma once
// AudioBackgroundGamePlay: each time its object becomes active, asks for the gameplay music
// with a cross-fade. A music that already plays is never restarted, so this only starts it
// when something else (or nothing) was playing.
#include "platform/core/engine.hpp"

class AudioBackgroundGamePlay : public wm::Component {
  WM_COMPONENT(AudioBackgroundGamePlay, wm::Component)

 protected:
  void OnEnabled() override;
};
