#pragma once
// Draws the user-interface model (panels, images, labels, buttons, sliders,
// joystick) with Dear ImGui, placing each object by its RectLayout on a
// 1280x720 reference canvas scaled to the window. Buttons pressed with the
// mouse are clicked through Button::Click, as a touch would.
#include <vector>

#include "platform/core/math.hpp"

namespace wm {

class World;
class GameObject;

struct ScreenRect {
  float x0, y0, x1, y1;  // window pixels, y down
};

class UiPainter {
 public:
  // Inside an ImGui frame. `scale` maps reference pixels to window pixels.
  void Paint(World& world, float width, float height);
  // Where an object's RectLayout puts it, in window pixels, y down.
  static ScreenRect Place(const GameObject& o, float width, float height);
};

}  // namespace wm
