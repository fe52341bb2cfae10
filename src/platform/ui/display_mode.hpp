#pragma once
// Window or full screen, as the player chose (a setting, or F11 / Alt+Enter on
// the desktop). The desktop front end follows it each frame and remembers it,
// with the window's size, in the preferences ("window.fullscreen",
// "window.width", "window.height"). Main thread.
namespace wm {

struct DisplayMode {
  static void SetFullscreen(bool fullscreen);
  static bool Fullscreen();
  // True once after each change (the front end applies it).
  static bool TakeChange();
};

}  // namespace wm
