#pragma once
// The screen the interface is laid out on: its size in pixels and its safe
// area (lower-left and upper-right corners, y up). On the desktop the safe area
// is the whole canvas less `margin` pixels on every side; the front end keeps
// the size current, tests and devices set it directly.
#include "platform/core/math.hpp"

namespace wm {

struct ScreenInfo {
  float width = 1280, height = 720;
  Vec2 safeMin{0, 0}, safeMax{1280, 720};
};

struct Screen {
  static ScreenInfo Current();
  // A device's screen and safe area.
  static void Set(const ScreenInfo& info);
  // A desktop canvas: the safe area is the canvas less the margin.
  static void SetCanvas(float width, float height);
  static void SetMargin(float pixels);
  static float Margin();
};

}  // namespace wm
