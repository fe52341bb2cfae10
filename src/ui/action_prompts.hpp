#pragma once
// ActionPrompts (on the game screen): without touch controls on screen, the actions the
// hidden buttons offer show as prompts naming the key or controller button in use:
// "F  Grab Lighter" under the crosshair, and the other actions ("G  Drop   Left Ctrl
// Crouch   H  Hints") in a line at the bottom. It reads which of GameManager's buttons
// are shown, so prompts and buttons never disagree, and lights the crosshair over
// something usable. Texts are rebuilt only when what they say changes.
#include <string>

#include "platform/core/engine.hpp"
#include "platform/ui/crosshair.hpp"
#include "platform/ui/widgets.hpp"

class ActionPrompts : public wm::Component {
  WM_COMPONENT(ActionPrompts, wm::Component)
 public:
  wm::Ref<wm::Label> prompt, actions;
  wm::Ref<wm::Crosshair> crosshair;

 protected:
  void OnFrame() override;

 private:
  struct State {
    unsigned shown = 0;  // one bit per button
    int device = -1;
    int revision = -1;
    std::string verb, name;
    bool operator==(const State&) const = default;
  };
  State m_state, m_scratch;
};
