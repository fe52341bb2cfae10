#pragma once
// Draws the user-interface model (panels, images, labels, buttons, toggles,
// sliders, text fields, lists, joystick) with Dear ImGui, placing each object
// by its RectLayout on a 1280x720 reference canvas scaled to the window.
// Buttons pressed with the mouse are clicked through Button::Click, as a touch
// would.
//
// Touch controls (TouchOverlay) are drawn only while touch is used or asked for.
// Layers: objects under a shown ModalPanel are drawn after everything else,
// over a dim of the screen beneath, and only the topmost panel reacts; a system
// dialog (alerts, the services' leaderboard screen) sits above them all.
// Keyboard: Tab / Shift+Tab and the arrows move a focus ring over what reacts
// (in menus and panels; during play the arrows stay the joystick's), Enter
// presses, Left/Right move a focused slider, Escape closes the topmost panel
// or presses the screen's BackAction.
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace wm {

class World;
class GameObject;
class Component;
class ModalPanel;

struct ScreenRect {
  float x0, y0, x1, y1;  // window pixels, y down
};

// What a frame drew where, for layout checks: each shown widget's rectangle and each
// text's own extent (window pixels).
struct DrawnRect {
  enum class Kind { Widget, Text, Crosshair };
  ScreenRect rect;
  GameObject* object;
  Kind kind;
  int layer;  // 0: the screen; k: the k-th shown modal panel
};

// Keys pressed this frame that steer the screens.
struct UiKeys {
  bool next = false, previous = false;  // Tab, Shift+Tab
  bool up = false, down = false, left = false, right = false;
  bool enter = false, escape = false;
};

class UiPainter {
 public:
  // Inside an ImGui frame.
  void Paint(World& world, float width, float height, const UiKeys& keys = {});
  // Where an object's RectLayout puts it, in window pixels, y down.
  static ScreenRect Place(const GameObject& o, float width, float height);
  // Whether the keyboard steers the screens now (a panel is up, or no joystick is shown).
  static bool KeyboardNavigates(const World& world);
  // The focused widget (for tests), or null.
  Component* Focused() const;
  // What the last Paint drew.
  const std::vector<DrawnRect>& Drawn() const { return m_drawn; }
  // Whether an object is left undrawn because it is a touch control and no touch is used.
  static bool HiddenTouchControl(const GameObject& o);

 private:
  Ref<Component> m_focus;
  Ref<ModalPanel> m_topPanel;  // the panel that last came up, which took the focus
  std::vector<DrawnRect> m_drawn;
};

}  // namespace wm
