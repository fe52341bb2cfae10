#pragma once
// TouchOverlay: marks a control drawn for touch screens only (an on-screen stick, action
// buttons). Without touch its object and everything under it are not drawn and take no
// pointer presses, but keep every state the game gives them (shown, hidden, swapped), so
// the game runs the same whichever way they show. They show once a touch reaches the
// window, or when a setting asks for them.
#include "platform/core/component.hpp"

namespace wm {

class TouchOverlay : public Component {
  WM_COMPONENT(TouchOverlay, Component)
 public:
  // A setting: draw the overlays even without touch.
  static void SetAsked(bool asked);
  // A touch reached the window.
  static void NoteTouch();
  static bool Shown();
  // Back to no touch seen and not asked (a new run in the same process, tests).
  static void Reset();
};

}  // namespace wm
