#pragma once
// Marks the object the world hears from (usually the player's camera). With several,
// the first created one that is running wins; with none, the listener stays where it was.
#include "platform/core/component.hpp"

namespace wm {

class AudioListener : public Component {
  WM_COMPONENT(AudioListener, Component)

 protected:
  void OnCreated() override;
};

}  // namespace wm
