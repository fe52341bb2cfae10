#pragma once
// Window or full screen, as the player chose (a setting, or F11 / Alt+Enter on
// the desktop), and the brightness the renderer scales the picture by. The desktop front end follows it each frame and remembers it,
// with the window's size, in the preferences ("window.fullscreen",
// "window.width", "window.height"). Main thread.
namespace wm {

struct DisplayMode {
  static void SetFullscreen(bool fullscreen);
  static bool Fullscreen();
  // True once after each change (the front end applies it).
  static bool TakeChange();
  // A factor on the scene's exposure: 1 as made, clamped to 0.25..2.
  static void SetBrightness(float factor);
  static float Brightness();
  // Whether a window shows the screens (the desktop front end says so); false headless.
  static void SetWindowOpen(bool open);
  static bool WindowOpen();
};

}  // namespace wm
